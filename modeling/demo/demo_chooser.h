// The product demo chooser: a small modal dialog that lists the
// demonstration journals and movies of the demo folder for one product,
// lets the user pick one and choose fast replay, and plays it: a journal
// through the journal file, a movie with the system's player.
//
// Demos shared by all products lie in the demo folder's "Common" folder,
// the others in one folder per product ("Pemrix", "Ostrel", "Torvex"). A
// name holding ".mj" or ".wj" is a journal, one holding ".mov" a movie
// (anywhere in the name); other files are no demos.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

class kelCheckBtnControl;
class kelListControl;
class kelRadioBtnControl;

enum class DemoKind { None, Journal, Movie };

// The kind of a demo by its name.
DemoKind demo_KindOf(const std::string& name);
// The folder of a product's own demos (products 1, 2 and 3); null for others.
const char* demo_ProductFolder(int16_t product);
// The names of the files in the demo folder's "Common" folder, then in the
// product's folder, each in the order the system lists them.
std::vector<std::string> demo_ListFiles(const std::string& demoFolder, int16_t product);
// The folder a chosen demo plays from: "Common" when it holds the name, else
// the product's folder (whether or not the name is there).
std::string demo_PlayFolder(const std::string& demoFolder, int16_t product, const std::string& name);
// Plays a chosen demo: a journal at the normal pace, or without pauses with
// fast replay; a movie with the system's player; anything else not at all.
void demo_Play(const std::string& demoFolder, int16_t product, const std::string& name, bool fastReplay);

// The chooser dialog (id 100, "Demo").
class kelDemoDlgC : public kelDialog {
  public:
    // The placement is restored, then the controls are built; product 1 is checked.
    kelDemoDlgC();
    ~kelDemoDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    int16_t Product() const { return product_; }
    bool FastReplay() const { return fastReplay_ != 0; }
    const std::string& ChosenName() const { return chosen_; }
    const std::string& DemoFolder() const { return folder_; }
    // The names the list shows (the demos of the file list, common ones first).
    std::vector<std::string> ListedNames() const;

  private:
    void FillList();

    int16_t product_ = 1;
    int16_t fastReplay_ = 0;
    std::string chosen_;
    std::string folder_;
    std::vector<std::string> files_;
    kelListControl* list_ = nullptr;
    kelCheckBtnControl* fastCheck_ = nullptr;
    kelRadioBtnControl* firstProduct_ = nullptr;
};

// The demo run: the chooser runs modally; when it ends with Run, the chosen
// demo is played; the chooser is destroyed.
void demo_Run();
