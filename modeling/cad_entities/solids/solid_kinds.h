// The solid subclasses. Each only sets a subtype, defining points and
// defaults in its constructors (most then build the body with Update); every
// behaviour is SolidClass's, so nothing may depend on the run-time class.
// Each kind's destructor is defined in solid_kinds.cpp, so that the kind's
// virtual table and destructor are made once, in this library: a program that
// deletes a kind it made knows the exact type and calls that destructor
// directly, and the inline member functions of a library are not exported.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/solids/solid.h"

class SphereClass : public SolidClass {
  public:
    SphereClass();
    explicit SphereClass(uint8_t subType);
    SphereClass(const Pt3D& centre, double radius);
    // Subtype 101: the centre and an offset to a point on the sphere.
    static SphereClass* FromOffset(const Pt3D& centre, const Pt3D& offset);
    // Subtype 102: opposite corners of a rectangle in the work plane.
    static SphereClass* FromCorners(const Pt3D& corner1, const Pt3D& corner2);
    ~SphereClass() override;

  private:
    struct NoUpdate {};
    explicit SphereClass(NoUpdate) {}
};

class BlockClass : public SolidClass {
  public:
    explicit BlockClass(uint8_t subType);
    BlockClass(const Pt3D& point, double sizeX, double sizeY, double height);
    BlockClass(const Pt3D& point0, const Pt3D& point1, double sizeX, double sizeY);
    BlockClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
               const Pt3D& yAxis);
    ~BlockClass() override;
};

class ConeClass : public SolidClass {
  public:
    explicit ConeClass(uint8_t subType);
    ConeClass(const Pt3D& baseCentre, double radius, double height);
    ConeClass(const Pt3D& baseCentre, const Pt3D& topCentre, double radius);
    ConeClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
              const Pt3D& yAxis);
    ~ConeClass() override;
};

class CylinderClass : public SolidClass {
  public:
    explicit CylinderClass(uint8_t subType);
    CylinderClass(const Pt3D& baseCentre, double radius, double topRadius, double height);
    CylinderClass(const Pt3D& baseCentre, const Pt3D& topCentre, double radius, double topRadius);
    CylinderClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                  const Pt3D& yAxis);
    ~CylinderClass() override;
};

class EllipsoidClass : public SolidClass {
  public:
    explicit EllipsoidClass(uint8_t subType);
    EllipsoidClass(const Pt3D& centre, double a, double b, double c);
    // Subtype 164: the first semi-axis vector, the centre and the other two semi-axes.
    EllipsoidClass(const Pt3D& axis, const Pt3D& centre, double b, double c);
    // Subtype 165: the box's three corners and its frame (first two vectors used).
    EllipsoidClass(const Pt3D& corner1, const Pt3D& baseCorner, const Pt3D& topCorner, const Pt3D frame[3]);
    ~EllipsoidClass() override;

    // The centre of any ellipsoid solid (read from a document or not): point 0
    // for the centre and axis forms; for the box form the midpoint of point 0
    // and point 1 + N x 2 x D3; the origin without points.
    static Pt3D GetCenter(const SolidClass& solid);
    // Sets the frame from the axis (ComputeAxisFrame): 1, or 0 without points.
    static int16_t AlignToAxis(SolidClass& solid);
    // first = unit(point 1 - point 0); second = the solid's own Y axis made square
    // to it (the work plane's normal x first only when Y is parallel to it);
    // third = first x second. 0 without points.
    static int16_t ComputeAxisFrame(const SolidClass& solid, Pt3D* first, Pt3D* second, Pt3D* third);
};

class PrismClass : public SolidClass {
  public:
    explicit PrismClass(uint8_t subType);
    PrismClass(const Pt3D& baseCentre, double radius, double height, int sides);
    PrismClass(const Pt3D& baseCentre, const Pt3D& farCentre, double radius, int sides);
    PrismClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
               const Pt3D& yAxis, int sides);
    ~PrismClass() override;
};

class PyramidClass : public SolidClass {
  public:
    explicit PyramidClass(uint8_t subType);
    PyramidClass(const Pt3D& baseCentre, double radius, double height, int sides);
    PyramidClass(const Pt3D& baseCentre, const Pt3D& farCentre, double radius, int sides);
    PyramidClass(const Pt3D& corner1, const Pt3D& baseCorner, double height, const Pt3D& xAxis,
                 const Pt3D& yAxis, int sides);
    ~PyramidClass() override;
};

class SlabClass : public SolidClass {
  public:
    // The closed outline (closed once more when its ends are more than 0.001
    // apart), swept against its normal by the thickness with the draft angle.
    // Two points or fewer, or no normal: no points and no body.
    SlabClass(const std::vector<Pt3D>& outline, double thickness, double draftDegrees);
    ~SlabClass() override;
};

class ShellSolidClass : public SolidClass {
  public:
    ShellSolidClass() = default;
    ~ShellSolidClass() override;
    void SetFaceThickness(int32_t faceId, double thickness, int16_t openFlag);
    int16_t GetFaceThickness(int32_t faceId, double* thickness, int16_t* openFlag) const;
};

class TorusClass : public SolidClass {
  public:
    TorusClass();
    explicit TorusClass(uint8_t subType);
    TorusClass(const Pt3D& centre, double ringRadius, double tubeRadius);
    // Subtype 151: the centre and the offset to a point of the ring.
    TorusClass(const Pt3D& centre, const Pt3D& offset);
    TorusClass(const Pt3D& corner1, const Pt3D& corner2, double height, const Pt3D& xAxis, const Pt3D& yAxis);
    ~TorusClass() override;

    static Pt3D GetCenter(const SolidClass& solid);
    static double GetRingRadius(const SolidClass& solid) { return solid.data.D1; }
    static double GetTubeRadius(const SolidClass& solid) { return solid.data.D2; }
    static Pt3D GetAxis(const SolidClass& solid);
    static bool GetTorusParams(const SolidClass& solid, Pt3D* centre, double* ring, double* tube);
};

class TaperSolidClass : public SolidClass {
  public:
    TaperSolidClass() = default;
    ~TaperSolidClass() override;
    void SetFaceRecord(int32_t faceId, int32_t secondId, double value);
    bool GetFaceRecord(int32_t faceId, int32_t* secondId, double* value) const;
};

// A moved copy of one solid placed against another (subtype 45). A solid read
// from a document is a plain SolidClass, so the accessors take any solid and
// read only the fields named: the kind (S1), the reference mode (S2), the
// first reference (RefFace1, D2, D3), the second (RefFace2, D4, D5) and the
// offset (D1).
class AssemblyClass : public SolidClass {
  public:
    AssemblyClass() { SetSubType(solidsub::assembly); }
    ~AssemblyClass() override;

    static void SetKind(SolidClass& s, int16_t kind) { s.data.S1 = kind; }
    static int16_t GetKind(const SolidClass& s) { return s.data.S1; }
    static void SetRefMode(SolidClass& s, int16_t mode) { s.data.S2 = mode; }
    static int16_t GetRefMode(const SolidClass& s) { return s.data.S2; }
    static void SetFirstRef(SolidClass& s, int32_t id, double p1, double p2) {
        s.RefFace1() = id;
        s.data.D2 = p1;
        s.data.D3 = p2;
    }
    static void GetFirstRef(const SolidClass& s, int32_t* id, double* p1, double* p2) {
        *id = s.data.Feature.faceId;
        *p1 = s.data.D2;
        *p2 = s.data.D3;
    }
    static void SetSecondRef(SolidClass& s, int32_t id, double p1, double p2) {
        s.RefFace2() = id;
        s.data.D4 = p1;
        s.data.D5 = p2;
    }
    static void GetSecondRef(const SolidClass& s, int32_t* id, double* p1, double* p2) {
        *id = s.data.Feature.secondFaceId;
        *p1 = s.data.D4;
        *p2 = s.data.D5;
    }
    static void SetOffset(SolidClass& s, double offset) { s.data.D1 = offset; }
    static double GetOffset(const SolidClass& s) { return s.data.D1; }
};

// Holes: subtypes 212 (plain), 213 (cylindrical step), 214 (conical step).
class HoleClass : public SolidClass {
  public:
    HoleClass(uint8_t kind, int16_t optionB, int16_t optionA);
    ~HoleClass() override;

    bool SetHoleKind(int kind);
    uint8_t GetHoleKind() const { return IsSubType(); }
    bool IsHoleKind(int kind) const;
    bool SetOptionA(int value);
    int16_t GetOptionA() const { return data.S3; }
    bool IsOptionA(int value) const { return value >= 0 && value <= 3 && value == data.S3; }
    bool SetOptionB(int value);
    int16_t GetOptionB() const { return data.S4; }
    bool IsOptionB(int value) const { return value >= 0 && value <= 3 && value == data.S4; }
    bool SetOptionC(int value);
    int16_t GetOptionC() const { return data.S6; }
    bool IsOptionC(int value) const { return value >= 0 && value <= 1 && value == data.S6; }

    // Lengths convert from and to display units when `display` is set; angles
    // are stored in degrees and taken and given in radians when `radians` is set.
    void SetDiameter(double value, bool display);
    double GetDiameter(bool display) const;
    void SetSecondDiameter(double value, bool display);
    double GetSecondDiameter(bool display) const;
    void SetLength1(double value, bool display);
    double GetLength1(bool display) const;
    void SetLength2(double value, bool display);
    double GetLength2(bool display) const;
    void SetLength3(double value, bool display);
    double GetLength3(bool display) const;
    void SetAngle1(double value, bool radians);
    double GetAngle1(bool radians) const;
    void SetSecondDepth(double value, bool display);
    double GetSecondDepth(bool display) const;
    void SetSecondAngle(double value, bool radians);
    double GetSecondAngle(bool radians) const;
};

class BlendSolidClass : public SolidClass {
  public:
    BlendSolidClass() = default;
    ~BlendSolidClass() override;

    void SetEdgeBlend(int32_t edgeId, int32_t ref3, int32_t ref4, double value1, int16_t kind);
    bool GetEdgeBlend(int32_t edgeId, int32_t* ref3, int32_t* ref4, double* value1, int16_t* kind) const;
    void SetEdgeBlend2(int32_t edgeId, int32_t ref3, int32_t ref4, double value1, double value2,
                       int16_t kind);
    bool GetEdgeBlend2(int32_t edgeId, int32_t* ref3, int32_t* ref4, double* value1, double* value2,
                       int16_t* kind) const;
    void SetEdgeValues(int32_t edgeId, double v1, double v2, double v3, double v4);
    bool GetEdgeValues(int32_t edgeId, double* v1, double* v2, double* v3, double* v4) const;
    void SetEdgeDistances(int32_t edgeId, int32_t ref1, double v1, double v2);
    bool GetEdgeDistances(int32_t edgeId, int32_t* ref1, double* v1, double* v2) const;
    void SetEdgeOption(int32_t edgeId, int16_t option);
    int16_t GetEdgeOption(int32_t edgeId) const;
};

// Blend value kinds: four flag bits over a 20-bit low part.
inline constexpr int32_t SOLID_BLEND_FLAG_A = 1 << 20;
inline constexpr int32_t SOLID_BLEND_FLAG_B = 1 << 21;
inline constexpr int32_t SOLID_BLEND_FLAG_C = 1 << 22;
inline constexpr int32_t SOLID_BLEND_FLAG_D = 1 << 23;

// The solid's blend kind code (0: none); has-A and has-B, when asked, tell flags A and B.
int32_t Solid_GetBlendKind(const SolidClass& solid, int16_t* hasB, int16_t* hasA);
bool Solid_BlendKindHasA(int32_t code);
bool Solid_BlendKindHasB(int32_t code);
bool Solid_BlendKindHasC(int32_t code);
// The field holding the kind's single distance (null when it has none); code -1
// stands for the solid's own kind.
double* Solid_BlendDistanceField(SolidClass& solid, int32_t code);
bool Solid_BlendHasDistance(SolidClass& solid, int32_t code);
bool Solid_GetBlendDistance(SolidClass& solid, double* value);
void Solid_SetBlendDistance(SolidClass& solid, double value);
