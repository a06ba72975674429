// The exchange translators installed behind the foreign-format port: the
// reader of the family's legacy files.
#pragma once

void program_InstallExchange();
void program_RemoveExchange();
