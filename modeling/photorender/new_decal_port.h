// The render library window's New decal: the window asks this port to define
// a new decal for the decal library it shows. The modeling dialogs answer it
// with the Decal dialog; the default answers Cancel, so the command does
// nothing until they are installed.
#pragma once

class kelRenderSpec;
class kelRenderSpecDB;

class NewDecalPort {
  public:
    virtual ~NewDecalPort() = default;
    // Asks for the new decal and, once confirmed, writes its file in the
    // decals folder and adds its item to library (which owns it). The item
    // added; null on Cancel, without a library or when nothing was written.
    virtual kelRenderSpec* NewDecal(kelRenderSpecDB* /*library*/) { return nullptr; }
};

// The port in force, and its replacement (null puts the default back).
NewDecalPort& renderlib_NewDecalPort();
void renderlib_SetNewDecalPort(NewDecalPort* port);
bool renderlib_NewDecalPortInstalled();
