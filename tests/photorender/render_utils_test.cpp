// The render utilities over entity graphs in memory: materials set, removed,
// revived, found through the entities an entity was derived from, copied
// between carriers (solids on their root solids) and filled in; a material
// added to the library under names that cannot name a file; environment-map
// items that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/files/doc_factory.h"
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/undo_fixture.h"

namespace torvex::test {
namespace {

// Records the text of each message box instead of showing it, so a test can tell whether the user
// was told something. Texts pile up in shown until a test clears them.
class Messages : public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string&) override {
        shown.push_back(text);
        // Boxes of kind 2 get the scripted answer, which is 0 unless a test sets it; other kinds
        // get 1.
        return kind == 2 ? answer : 1;
    }
    std::vector<std::string> shown;
    int answer = 0;
};

// Keeps each menu change as a pair of item number and state, in call order, so a test compares
// both what was set and in which sequence.
class MenuChecks : public RenderSystemHooks {
  public:
    void CheckRenderMenuItem(int16_t item, bool on) override { checks.emplace_back(item, on); }
    std::vector<std::pair<int16_t, bool>> checks;
};

// Installs recording ports around the undo fixture's model, so the tests can watch messages and
// menu checks while they work on entities in memory.
class RenderUtils : public UndoFixture {
  protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Cleared on the way in and on the way out, because the folder roots differ for each test
        // and a listing kept from another test would name the wrong files.
        FILE_ClearFolderListCache();
        message_SetPort(&messages_);
        ren_SetHooks(&menu_);
    }
    void TearDown() override {
        // The hooks and the port point at members of this fixture, so they are taken away before
        // those members are destroyed.
        ren_SetHooks(nullptr);
        message_SetPort(nullptr);
        // A prompt is a local object of the test body and is already gone here; resetting the
        // pointer keeps the next test from reaching it.
        renu_SetAddMaterialPrompt(nullptr);
        UndoFixture::TearDown();
        FILE_ClearFolderListCache();
    }
    // Returns the pointer with its own type, so a caller can create, show and append an entity in
    // one expression and still use it as a SolidClass, for example.
    template <class T>
    T* Add(T* entity) {
        entity->Flags().shown = 1;
        model_.Append(entity);
        return entity;
    }
    // A material read from a library file of that name.
    kelRenderMaterial* Material(bool whole, const std::string& name = "m") {
        // The name serves both as file name and as the Name key, so GetName later tells which
        // material an entity carries. A second call with the same name overwrites the first file.
        const std::string path = dir_.file(name + ".tsm");
        WriteFileBytes(path, "[Material]\nCategory=Test\nName=" + name + "\n");
        auto* m = new kelRenderMaterial(path.c_str());
        // 1 makes a material for the whole entity, 0 one for faces only. The tests rely on this
        // difference when one of the two has to survive.
        m->SetWholeEntity(whole ? 1 : 0);
        return m;
    }
    // The render properties under the entity, deleted ones included.
    static std::vector<kelRenderProps*> Children(EntData* e) {
        std::vector<kelRenderProps*> out;
        EntData* child = nullptr;
        // Child numbers start at 1; the loop asks for the next one until the search fails, so the
        // result follows the order of the links.
        for (int k = 1; link_FindChild(e->LinkHead(), LINK_RENDER_PROPS, k, &child); ++k)
            out.push_back(rendprops_Of(child));
        return out;
    }
    // Counts the linked records whose delete state is 0. A record marked 2 that is still linked
    // appears in Children but not here.
    static int Live(EntData* e) {
        int n = 0;
        for (kelRenderProps* p : Children(e))
            n += p->Flags().DeleteState() == 0;
        return n;
    }

    // Must stay above roots_, whose initializer calls dir_.file. Members are destroyed in reverse
    // order, so the roots are also given up before the folder goes.
    TempDir dir_;
    FolderRoots roots_{dir_.file("roots")};
    Messages messages_;
    MenuChecks menu_;
};

TEST_F(RenderUtils, SettingRemovingAndRevivingTheWholeEntityMaterial) {
    EntData* mesh = Add(new ScriptedEntity(ENT_MESH));
    kelRenderProps* first = nullptr;
    ASSERT_EQ(RENU_SetMaterial(mesh, Material(true, "a"), &first), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Edited(), 0);
    // A second whole-entity render properties (as an old document may hold)
    // and a face material.
    auto* second = new kelRenderProps(Material(true, "b"));
    // The record is made by hand and needs both steps: the link makes it a child of the mesh, the
    // append puts it in the model's list.
    link_Add(mesh, second, LINK_RENDER_PROPS, 0, 1);
    model_.Append(second);
    auto* faces = new kelRenderProps(Material(false, "f"));
    link_Add(mesh, faces, LINK_RENDER_PROPS, 0, 1);
    model_.Append(faces);

    // A null material means removal and answers 1. Both whole-entity records must go, not just the
    // first one found, or the second would show up as the mesh's material.
    EXPECT_EQ(RENU_SetMaterial(mesh, nullptr), 1);
    EXPECT_EQ(first->Flags().DeleteState(), 2);
    EXPECT_EQ(second->Flags().DeleteState(), 2);
    EXPECT_EQ(faces->Flags().DeleteState(), 0) << "face materials stay";
    // The face record is still linked and live, yet the lookup answers 0, since a face material
    // does not count as the entity's own.
    EXPECT_EQ(RENU_GetEntityMaterial(mesh), 0);

    // Removed render properties have lost their links: assigning again makes
    // new ones. Those still linked but marked deleted are revived.
    kelRenderProps* made = nullptr;
    ASSERT_EQ(RENU_SetMaterial(mesh, Material(true, "c"), &made), 1);
    // Set by hand instead of through the removal call, so the link stays and the next assignment
    // meets this record in state 2.
    made->Flags().SetDeleteState(2);
    kelRenderProps* revived = nullptr;
    ASSERT_EQ(RENU_SetMaterial(mesh, Material(true, "d"), &revived), 1);
    EXPECT_EQ(revived, made) << "a deleted whole-entity record is revived, not doubled";
    EXPECT_EQ(revived->Flags().DeleteState(), 0);
    // Revival puts in the material now assigned: the record held "c" when it was marked deleted
    // and comes back with "d".
    EXPECT_STREQ(revived->GetMaterial()->GetName(), "d");

    // An item that is not valid removes the material.
    const kelMaterialSpec noName(nullptr);
    // The spec is built on a null file and so is not valid. The answer is still 1, because taking
    // the material away is what was carried out.
    EXPECT_EQ(RENU_SetMaterialSpec(mesh, noName), 1);
    EXPECT_EQ(RENU_GetEntityMaterial(mesh), 0);
}

TEST_F(RenderUtils, TheMaterialIsFoundThroughTheEntitiesItWasDerivedFrom) {
    EntData* source = Add(new ScriptedEntity(ENT_ASURF));
    EntData* derived = Add(new ScriptedEntity(ENT_ASURF));
    // The source is the parent and the derived surface the child, joined by a history link. The
    // derived surface gets no material of its own in this test.
    link_Add(source, derived, LINK_SOLID_HISTORY, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(RENU_SetMaterial(source, Material(true, "kept")), 1);
    kelRenderProps* props = nullptr;
    kelRenderMaterial* material = nullptr;
    // The lookup starts at the derived surface, finds nothing there and follows the history link
    // to the source, whose record and material come back through the two out pointers.
    ASSERT_EQ(RENU_GetEntityMaterial(derived, &props, &material), 1);
    EXPECT_STREQ(material->GetName(), "kept");
    std::vector<kelRenderProps*> list;
    RENU_CollectRenderProps(props, list);
    EXPECT_EQ(list, std::vector<kelRenderProps*>({props})) << "render properties collect themselves";
}

TEST_F(RenderUtils, CopiesLandOnRootSolidsAndOnlyOnCarriers) {
    auto* feature = Add(new SolidClass());
    auto* other = Add(new SolidClass());
    EntData* mesh = Add(new ScriptedEntity(ENT_MESH));
    EntData* line = Add(new ScriptedEntity(ENT_LINE));
    kelRenderProps* from = nullptr;
    ASSERT_EQ(RENU_SetMaterial(mesh, Material(true, "steel"), &from), 1);
    // Two flags and a name are set on the source record, so the checks below show that a copy
    // carries them along with the material.
    from->SetFlag(RENDPROPS_SHADOW_CAST, 0);
    from->SetFlag(RENDPROPS_BACKDROP, 1);
    from->SetName("Steel part");
    // The target solid already holds a face material on its root.
    EntData* otherRoot = Solid_GetRootSolid(other, true);
    ASSERT_NE(otherRoot, nullptr);
    auto* faces = new kelRenderProps(Material(false, "faces"));
    link_Add(otherRoot, faces, LINK_RENDER_PROPS, 0, 1);
    model_.Append(faces);

    struct Case {
        const char* what;
        EntData* source;
        EntData* target;
        int16_t result;
    };
    // The rows depend on their order: the second copies from the feature solid, which has a
    // material only because the first row gave it one. The last two put the line, which is no
    // carrier, at either end.
    const Case cases[] = {
        {"mesh to a feature solid", mesh, feature, 1},
        {"feature solid to a solid with face materials", feature, other, 1},
        {"mesh to a line", mesh, line, 0},
        {"line to a mesh", line, mesh, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so an error logged by an earlier row cannot satisfy the
        // check of a later one.
        ErrorCapture log;
        EXPECT_EQ(rend_CopyRenderProps(c.source, c.target, 0), c.result);
        if (!c.result)
            EXPECT_FALSE(log.ErrorLines().empty()) << "a refused copy says so in the log";
    }
    EXPECT_EQ(Live(line), 0);
    EXPECT_EQ(Live(feature), 0) << "a solid's material goes on its root solid";
    for (SolidClass* solid : {feature, other}) {
        EntData* root = Solid_GetRootSolid(solid, false);
        ASSERT_NE(root, nullptr);
        // Root and solid are different entities, so the count of 0 on the feature above and the
        // record found here do not contradict each other.
        ASSERT_NE(root, solid);
        kelRenderProps* copy = nullptr;
        kelRenderMaterial* material = nullptr;
        ASSERT_EQ(RENU_GetEntityMaterial(root, &copy, &material), 1);
        EXPECT_STREQ(material->GetName(), "steel");
        EXPECT_EQ(copy->Flag(RENDPROPS_SHADOW_CAST), 0);
        EXPECT_EQ(copy->Flag(RENDPROPS_BACKDROP), 1);
        EXPECT_STREQ(copy->Name(), "Steel part");
        EXPECT_EQ(copy->Edited(), 0);
    }
    EXPECT_EQ(faces->Flags().DeleteState(), 0) << "the whole-entity copy keeps the face materials";
    // One whole-entity copy and the face record that was there before make two.
    EXPECT_EQ(Live(otherRoot), 2);

    // Goes the other way and takes face records only. The feature root already has its "steel"
    // record, so one copy brings it to two, and the new one is linked last, which is why back()
    // finds it.
    rend_CopyFaceRenderProps(other, feature, 0);
    EntData* featureRoot = Solid_GetRootSolid(feature, false);
    ASSERT_EQ(Live(featureRoot), 2);
    EXPECT_STREQ(Children(featureRoot).back()->GetMaterial()->GetName(), "faces");
}

TEST_F(RenderUtils, EnsureMakesMissingMaterialsOnlyWhereItShould) {
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    // The material that gets filled in is read from this file, so it must exist before the first
    // call; its Name key is what the last check compares.
    WriteFileBytes(folder + "None.tsm", "[Material]\nCategory=Plain\nName=None\n");
    // The folder was changed after it may have been listed, so the cache is dropped to let
    // None.tsm be found.
    FILE_ClearFolderListCache();
    auto* solid = Add(new SolidClass());
    EntData* selectedMesh = Add(new ScriptedEntity(ENT_MESH));
    // Of the four entities only the mesh is selected. The solid gets a material without being
    // selected, while the surface in the same state is refused.
    selectedMesh->Flags().SetSelected(1);
    EntData* surface = Add(new ScriptedEntity(ENT_ASURF));
    EntData* line = Add(new ScriptedEntity(ENT_LINE));
    struct Case {
        const char* what;
        EntData* entity;
        int16_t result;
    };
    const Case cases[] = {
        {"an unselected solid", solid, 1},
        {"a selected mesh", selectedMesh, 1},
        {"an unselected surface", surface, 0},
        {"a line", line, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RENU_EnsureMaterial(c.entity), c.result) << c.what;
        // The answer tells whether the entity has a material, not whether one was made now, so a
        // repeated call must answer as the first did.
        EXPECT_EQ(RENU_EnsureMaterial(c.entity), c.result) << c.what << ", again";
    }
    EntData* root = Solid_GetRootSolid(solid, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Live(root), 1) << "ensured once, not twice";
    EXPECT_EQ(root->Flags().IsSelected(), 0) << "the root takes the solid's selected flag";
    kelRenderMaterial* material = nullptr;
    kelRenderProps* props = nullptr;
    ASSERT_EQ(RENU_GetEntityMaterial(root, &props, &material), 1);
    EXPECT_STREQ(material->GetName(), "None");
    // The refusal must also leave nothing behind: no record was linked to the surface by either
    // call.
    EXPECT_EQ(Live(surface), 0);
}

// Plays the user's part in the add-material dialog: it hands back scripted names and a scripted OK
// or Cancel, and notes the path of each material reported as added.
class ScriptedPrompt : public AddMaterialPrompt {
  public:
    // The names are filled in even when ok is false, so a cancelled dialog is recognised by the
    // answer alone and not by empty strings.
    bool Ask(std::string* c, std::string* n) override {
        *c = category;
        *n = name;
        return ok;
    }
    void Added(kelMaterialSpec&, const std::string& path) override { added.push_back(path); }
    std::string category, name;
    bool ok = true;
    std::vector<std::string> added;
};

TEST_F(RenderUtils, AddingAMaterialToTheLibraryScreensTheNames) {
    const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(folder);
    FILE_ClearFolderListCache();
    struct Case {
        const char* what;
        std::string category, name;
        bool ok;
        int16_t result;
        bool message;
    };
    // Each refused row spoils one string and leaves the other good. Cancel comes with good names
    // and is the only refusal without a message. The good row stays last, because files are
    // counted over the whole tree and nothing deletes them between rows.
    const Case cases[] = {
        {"Cancel", "Misc", "Phong", false, 0, false},
        {"a category climbing out", "../x", "Phong", true, 0, true},
        {"a name with a separator", "Misc", "a\\b", true, 0, true},
        {"a name with a slash", "Misc", "a/b", true, 0, true},
        {"no name", "Misc", "", true, 0, true},
        {"a control character", "Mi\tsc", "Phong", true, 0, true},
        {"an over-long name", "Misc", std::string(64, 'n'), true, 0, true},
        {"a good name", "Misc", "Phong", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompt prompt;
        prompt.category = c.category;
        prompt.name = c.name;
        prompt.ok = c.ok;
        // The prompt lives for one row only. The next row installs its own before any call, and
        // TearDown clears the last one.
        renu_SetAddMaterialPrompt(&prompt);
        messages_.shown.clear();
        kelRenderMaterial material(nullptr);
        // Starts as a system material so that the 0 expected after a successful add shows a change
        // made by the call.
        material.SetSysDefined(1);
        EXPECT_EQ(RENU_AddMaterialToLibDlg(material), c.result);
        EXPECT_EQ(!messages_.shown.empty(), c.message);
        EXPECT_EQ(prompt.added.size(), c.result ? 1u : 0u);
        std::size_t files = 0;
        // Searches from the roots down rather than in the materials folder alone, so a file
        // written by "../x" one level up would be counted too.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.file("roots")))
            files += e.is_regular_file() && e.path().extension() == ".tsm";
        EXPECT_EQ(files, c.result ? 1u : 0u) << "nothing written for a refused name";
        if (c.result) {
            // The file name is category and name joined without a separator: "Misc" and "Phong"
            // give MiscPhong.tsm.
            EXPECT_TRUE(std::filesystem::exists(folder + "MiscPhong.tsm"));
            EXPECT_EQ(material.IsSysDefined(), 0);
        }
    }
}

TEST_F(RenderUtils, AnEnvironmentItemThatCannotBeReadChangesNothing) {
    const std::string bad = dir_.file("bad.tse");
    // Has an Info section but no EnvironmentMap section, which is what makes the item unreadable
    // as a map. The good file below has both.
    WriteFileBytes(bad, "[Info]\nCategory=Sky\nName=Broken\n");
    const std::string good = dir_.file("good.tse");
    WriteFileBytes(good, "[Info]\nCategory=Sky\nName=Blue\n[EnvironmentMap]\ntype=sphere\nimage1=blue.jpg\n");
    kelRenderSpec badItem(30, bad.c_str(), "Info");
    kelEnvMapSpec goodItem(good.c_str());
    EXPECT_EQ(goodItem.previewEnvironment, 1) << "its preview shows the map";

    EXPECT_EQ(rend_ApplyEnvironmentSpec(nullptr, 1), 0);
    EXPECT_EQ(rend_ApplyEnvironmentSpec(&badItem, 1), 0);
    // Asked with false, the getter only looks and does not create, so null proves that the refused
    // calls made no settings entity.
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr) << "no settings made for an item that cannot be read";
    EXPECT_TRUE(menu_.checks.empty());
    EXPECT_EQ(history_.CountUndo(), 0);

    ASSERT_EQ(rend_ApplyEnvironmentSpec(&goodItem, 0), 1);
    EnvironmentMapRecord map;
    ASSERT_TRUE(rend_GetModelEnvironment(false, &map));
    EXPECT_EQ(map.use, 1);
    // The type "sphere" in the file is stored as map type 4.
    EXPECT_EQ(map.mapType, 4);
    EXPECT_EQ(menu_.checks, (std::vector<std::pair<int16_t, bool>>{{15, true}}));
    ASSERT_EQ(rend_ApplyEnvironmentSpec(&badItem, 0), 0);
    ASSERT_TRUE(rend_GetModelEnvironment(false, &map));
    EXPECT_EQ(map.images[0], "blue.jpg") << "the stored map stays";
    // Still the one check from the good item: a refused item does not touch the menu either.
    EXPECT_EQ(menu_.checks.size(), 1u);
}

// Reading the model's records sets the Render menu's sun, environment-map
// and wireframe checks to their on switches.
TEST_F(RenderUtils, ReadingTheRecordsSetsTheirMenuChecks) {
    // Registered before anything is written or read, since the entity is made from its type number
    // during reading and its map goes through this port.
    EnvironmentMapRecordPort port;
    rendprops_SetRecordPort(&port);
    rendprops_Register();
    kelModelRenderProps model;
    model.GetBackgroundRecord()->isOn = 1;
    // Left off while the other two are on, so the result shows that an off switch is sent as well
    // and not just skipped.
    model.GetForegroundRecord()->on = 0;
    EnvironmentMapRecord map;
    map.use = 1;
    map.ToBlock(model.GetEnvironmentMap());
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    FIO_ForgetStream(file);
    ASSERT_EQ(model.Write(file, FIO_MODE_BINARY_DOC, 10), ENT_READ_OK);
    // One stream is used for writing and then for reading; C requires a reposition between the
    // two, and this also returns to the first byte.
    std::rewind(file);
    EntListClass read;
    EXPECT_EQ(DOC_ReadEntity(file, FIO_MODE_BINARY_DOC, ENT_MODEL_RENDER_PROPS, 1, read), ENT_READ_OK);
    FIO_ForgetStream(file);
    std::fclose(file);
    // The entity that was read is destroyed while its type is still registered and the port still
    // set; only then are both taken away.
    read.Clear(1);
    rendprops_Unregister();
    rendprops_SetRecordPort(nullptr);
    // The pairs stand in the order the records are read, not by item number: environment map 15,
    // background 14, wireframe 16.
    EXPECT_EQ(menu_.checks, (std::vector<std::pair<int16_t, bool>>{{15, true}, {14, true}, {16, false}}));
}

TEST_F(RenderUtils, TheSettingsEntityIsKeptUntilItGoes) {
    EXPECT_EQ(rend_GetModelSunSky(false), nullptr);
    EXPECT_EQ(rend_GetModelWireframe(false), nullptr);
    // The sun record lives inside the settings entity, so asking for it with true creates that
    // entity, and the plain lookup below then finds it.
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    ASSERT_NE(sun, nullptr);
    kelModelRenderProps* model = rend_GetModelRenderProps(false);
    ASSERT_NE(model, nullptr);
    // All the records belong to one entity, so the wireframe record that was null above exists now
    // although nobody asked for it to be made.
    EXPECT_EQ(rend_GetModelWireframe(false), model->GetForegroundRecord());
    model->Flags().SetDeleteState(2);
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr) << "a deleted settings entity is not answered";
    // A new entity is made instead of reviving the one marked deleted.
    kelModelRenderProps* next = rend_GetModelRenderProps(true);
    ASSERT_NE(next, model);
    // Destroys the entities in the list, so model and next must not be followed from here on. The
    // getter has to notice and answer null instead of a stale pointer.
    model_.Clear(1);
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr) << "a destroyed settings entity is forgotten";
    // The model is empty at this point; the sun light is available all the same.
    rend_UpdateModelSunLight();
    kelShaderLight* light = rend_GetModelSunLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetTypeName(), "sun");
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// Each scene library makes items of its own kind from its folder; a
// background item replaces the model's background with undo, a decal item
// only answers whether it may go on the entity.
TEST_F(RenderUtils, SceneItemsComeFromTheirFoldersAndApplyToTheModel) {
    const std::string backgrounds = FILE_GetFolderPathEx(SCENESPEC_BACKGROUND_FOLDER, "");
    std::filesystem::create_directories(backgrounds);
    WriteFileBytes(backgrounds + "Grey.tsb", "[Info]\nCategory=Sky\nName=Grey\n[Background]\nType=plain\n");
    const std::string decals = FILE_GetFolderPathEx(SCENESPEC_DECAL_FOLDER, "");
    std::filesystem::create_directories(decals);
    WriteFileBytes(decals + "Logo.tsd", "[Info]\nCategory=Labels\nName=Logo\n");
    FILE_ClearFolderListCache();

    // The library reads its folder when constructed with 1, so the files and the cleared cache
    // have to come first.
    kelBackgroundSpecDB library(1);
    ASSERT_EQ(library.GetCount(), 1);
    auto* grey = dynamic_cast<kelBackgroundSpec*>(library.GetAt(0));
    ASSERT_NE(grey, nullptr);
    // The change goes into the list that is open during the call; closing the list turns it into
    // the single undo step counted below.
    ASSERT_TRUE(history_.InitList("Background", 1));
    // The background belongs to the model, so no entity is needed and null is a valid argument
    // here.
    EXPECT_EQ(grey->ApplyToEntity(nullptr), 1);
    history_.CloseList();
    ASSERT_NE(rend_GetModelBackgroundShader(false), nullptr);
    EXPECT_EQ(rend_GetModelBackgroundShader(false)->GetTypeName(), "plain");
    EXPECT_EQ(history_.CountUndo(), 1);

    // Applied to picked entities, a scene item gives none of them anything
    // and records nothing.
    Selection picks;
    PickResult pick;
    pick.entity = Add(new ScriptedEntity(ENT_SOLID));
    picks.AddRecord(pick, 1, true);
    EXPECT_EQ(ApplyToPicked(*grey, &picks), 0);
    EXPECT_EQ(history_.CountUndo(), 1);

    kelDecalSpecDB decalLibrary(1);
    ASSERT_EQ(decalLibrary.GetCount(), 1);
    auto* logo = dynamic_cast<kelDecalSpec*>(decalLibrary.GetAt(0));
    ASSERT_NE(logo, nullptr);
    auto* solid = Add(new ScriptedEntity(ENT_SOLID));
    EXPECT_EQ(logo->ApplyToEntity(solid), 0) << "not selected";
    solid->Flags().selected = 1;
    // Once selected, the answer depends on the type alone. Comparing with AcceptsEntityType keeps
    // the test independent of which types a decal takes.
    EXPECT_EQ(logo->ApplyToEntity(solid), logo->AcceptsEntityType(ENT_SOLID, 0) ? 1 : 0);
    // Unlike the background item, a decal needs an entity and answers 0 for null.
    EXPECT_EQ(logo->ApplyToEntity(nullptr), 0);
    // The library is a temporary and gone after this line; the new item belongs to the caller and
    // is freed by the pointer.
    std::unique_ptr<kelRenderSpec> made(kelForegroundSpecDB(0).NewSpec(nullptr));
    EXPECT_NE(dynamic_cast<kelForegroundSpec*>(made.get()), nullptr);
}

}  // namespace
}  // namespace torvex::test
