// Small steps the boss, shell, bend and twist tools share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;

// An entity a tool made for a feature that was not kept: it leaves the views,
// the selection and the model, and is destroyed (it was never recorded).
void shelltool_DropEntity(EntData* entity);

// The data-entry bar with one picture button per choice (picture ids and
// labels), `chosen` pressed; a press on another ends the running cycle.
void shelltool_ShowPictureChoice(const std::vector<int16_t>& pictures, const std::vector<std::string>& labels,
                                 int16_t chosen);
// The data-entry bar with one check box (label text) at position 0.
void shelltool_ShowCheckBox(uint32_t label, int16_t value);
// The check box's value (0 or 1), `fallback` without a bar.
int16_t shelltool_CheckBoxValue(int16_t fallback);
