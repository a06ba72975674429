// Render properties: the photorender data the model keeps as entities.
//
// kelRenderProps (type 34, subtype 0) dresses one entity, its parent under
// LINK_RENDER_PROPS: an owned render material (which may cover the whole
// entity or only some faces of a solid) and the four render flags
// ShadowCast, ShadowReceive, DoubleSided and BackDrop. kelModelRenderProps
// (type 35, subtype 1) is the model's one record of the scene: background,
// foreground and environment shaders and the rendering engine's
// environment-map, background and foreground records. Both are hidden: they
// are never drawn or picked as geometry.
//
// The document record (inside one block): a short version (2 for documents
// of generation 7 and older, 4 for 8, 6 for 9 and later), the reserved value,
// the reserved flag (from version 3), the four flags, a presence word and the
// material's record, then (from version 4) the entity's name. The model
// record follows with its own short version (1, or 3 from generation 9) and
// its members, each behind a presence word. A record this reader cannot
// take (an unknown version, a damaged material) is logged and kept as the
// bytes it was, so nothing of the document is lost.
//
// The model keeps its sun-and-sky and wireframe records in their own
// document forms (read bounded by the block; a damaged one declines the
// record, which is then kept as its bytes). The environment map's block
// belongs to the render world and passes through a RenderRecordPort, whose
// default keeps the bytes as read; the port also hears the on switch of each
// record read, which the program shows in the Render menu.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/wireframe_record.h"

class kelRenderSpec;

// The text id of the default name.
inline constexpr uint32_t RENDPROPS_STR_NAME = 3633;

// One record of the rendering engine, as bytes.
struct RenderEngineRecord {
    std::vector<uint8_t> bytes;
};
enum RenderRecordKind { REND_RECORD_ENVIRONMENT_MAP, REND_RECORD_SUN_SKY, REND_RECORD_WIREFRAME };

class RenderRecordPort {
  public:
    virtual ~RenderRecordPort() = default;
    // The default writes the byte count and the bytes; false when the stream failed.
    virtual bool WriteRecord(int kind, FILE* stream, signed char mode, const RenderEngineRecord& record);
    // The default reads what it wrote, the count bounded by `end` (where the
    // enclosing block ends, -1 unknown); false for a damaged record.
    virtual bool ReadRecord(int kind, FILE* stream, signed char mode, long end, RenderEngineRecord* record);
    // A sun-and-sky or wireframe record was read from a document with this on switch.
    virtual void RecordRead(int /*kind*/, bool /*on*/) {}
};
RenderRecordPort& rendprops_RecordPort();
void rendprops_SetRecordPort(RenderRecordPort* port);

// The render flags in their order.
enum RendPropsFlag {
    RENDPROPS_SHADOW_CAST,
    RENDPROPS_SHADOW_RECEIVE,
    RENDPROPS_DOUBLE_SIDED,
    RENDPROPS_BACKDROP
};

class kelRenderProps : public EntData {
  public:
    // Takes the material over (may be none).
    explicit kelRenderProps(kelRenderMaterial* material = nullptr, int32_t reserved = -1);
    kelRenderProps(const kelRenderProps& other);
    kelRenderProps& operator=(const kelRenderProps&) = delete;
    ~kelRenderProps() override;

    kelRenderProps& CopyFrom(const kelRenderProps& other);
    // Takes the material over; DoubleSided follows its file.
    void SetMaterial(kelRenderMaterial* material);
    kelRenderMaterial* GetMaterial(kelRenderMaterial** out = nullptr) const;

    int16_t Flag(int which) const { return flags4_[which]; }
    void SetFlag(int which, int16_t value) { flags4_[which] = value ? 1 : 0; }
    int16_t ReservedFlag() const { return reservedFlag_; }
    // The stored reserved flag is the edited flag: 1 once the user edited the
    // material, 0 when a material was assigned.
    int16_t Edited() const { return reservedFlag_; }
    void SetEdited(int16_t flag) { reservedFlag_ = flag ? 1 : 0; }
    int16_t LegacyFlag() const { return legacyFlag_; }
    int32_t ReservedValue() const { return reservedValue_; }

    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    const char* DefaultName(char* buffer, int size, int withId) override;

  protected:
    // The base fields without their block: 101, or 0 when the stream failed.
    int WriteFields(FILE* stream, signed char mode, int generation);
    // The base fields after the version: 101 read, 100 declined (damaged; logged).
    int ReadFields(FILE* stream, signed char mode, int16_t version, long end);

  private:
    void DoubleSidedFromMaterial();

    int16_t reservedFlag_ = 0;
    int16_t flags4_[4] = {1, 1, 0, 0};
    int16_t legacyFlag_ = 0;
    int32_t reservedValue_ = -1;
    std::unique_ptr<kelRenderMaterial> material_;
};

class kelModelRenderProps : public kelRenderProps {
  public:
    kelModelRenderProps();
    kelModelRenderProps(const kelModelRenderProps& other);
    ~kelModelRenderProps() override;

    kelModelRenderProps& CopyFrom(const kelModelRenderProps& other);

    void SetForeground(kelShaderForeground* shader);
    kelShaderForeground* GetForeground(bool create);
    void SetBackground(kelShaderBackground* shader);
    // With create and none held, the default background of the colour
    // preferences (and the default-background flag set).
    kelShaderBackground* GetBackground(bool create);
    void SetEnvironmentMap(RenderEngineRecord* record);
    RenderEngineRecord* GetEnvironmentMap();
    void SetEnvironment(kelShaderRefl* shader);
    kelShaderRefl* GetEnvironment();
    // The background record (the sun and sky) and the foreground record (the
    // wireframe options), made with their defaults when missing.
    void SetBackgroundRecord(SunSkyRecord* record);
    SunSkyRecord* GetBackgroundRecord();
    void SetForegroundRecord(WireframeRenderRecord* record);
    WireframeRenderRecord* GetForegroundRecord();
    // The sun light built from the sun record; none until one is set.
    void SetSunLight(kelShaderLight* shader);
    kelShaderLight* GetSunLight() const { return sunLight_.get(); }
    void SetAuxBlock(std::vector<uint8_t>* block);
    std::vector<uint8_t>* GetAuxBlock() const { return aux_.get(); }
    int16_t DefaultBackground() const { return defaultBackground_; }
    void SetDefaultBackground(int16_t flag) { defaultBackground_ = flag; }
    // Whether members are held, without making them.
    bool HasEnvironmentMap() const { return envMap_ != nullptr; }
    bool HasEnvironment() const { return environment_ != nullptr; }
    bool HasBackgroundRecord() const { return sunSky_ != nullptr; }
    bool HasForegroundRecord() const { return wireframe_ != nullptr; }
    // Drops the kit's tone-operator list; the kit's last status.
    int32_t ClearToneList();

    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;

  private:
    std::unique_ptr<kelShaderForeground> foreground_;
    std::unique_ptr<kelShaderBackground> background_;
    int16_t defaultBackground_ = 0;
    std::unique_ptr<RenderEngineRecord> envMap_;
    std::unique_ptr<kelShaderRefl> environment_;
    std::unique_ptr<SunSkyRecord> sunSky_;
    std::unique_ptr<std::vector<uint8_t>> aux_;
    std::unique_ptr<WireframeRenderRecord> wireframe_;
    std::unique_ptr<kelShaderLight> sunLight_;
};

// The render properties of an entity, or null (type 34 or 35 only).
kelRenderProps* rendprops_Of(EntData* entity);

// The model's render settings: the first live type 35, subtype 1 entity of
// the current model list; with create and none there, a new one appended to
// the list. Null without a model list. The entity found is kept for the
// model list until it is deleted or destroyed, so renders asking for it per
// entity do not walk the list each time.
kelModelRenderProps* rend_GetModelRenderProps(bool create);
// Drops the kept settings entity (all when model is null): called as one goes.
void rendprops_Forget(const kelModelRenderProps* model);

// Registers types 34 and 35 with the document reader and the material
// items' entity operation; the second call takes them away again.
void rendprops_Register();
void rendprops_Unregister();
