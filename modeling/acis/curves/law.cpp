// Law curves and law surfaces (see law.h).
#include "modeling/acis/curves/law.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/calc.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace {

// The deviation within which law curves and surfaces are followed.
// How closely the fitted curve follows its law: well inside the program's point
// tolerance, so that a circle's law makes a circle. Surfaces are fitted within
// kLawSurfaceTolerance.
constexpr double kLawTolerance = 1e-7;
constexpr double kLawSurfaceTolerance = 0.001;

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's characters, not a copy, so the text behind it must
// outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Kernel laws take radians; the evaluator's radian functions end in "r".
std::string FunctionName(const std::string& lower) {
    // Whole names are compared, so "sin" becomes "sinr" while "sinh" passes through unchanged.
    static const std::array<const char*, 6> radian = {"sin", "cos", "tan", "asin", "acos", "atan"};
    for (const char* name : radian) {
        if (lower == name)
            return lower + "r";
    }
    return lower;
}

// One component rewritten for the evaluator: parameters become placeholders,
// trigonometry takes radians and implied products get their "*". False for a
// character the evaluator has no use for.
bool Rewrite(std::string_view text, const std::vector<std::vector<std::string>>& names, std::string* out) {
    // Works in one pass over the text, with `last` remembering whether the previous token could be
    // the left side of a product. With x and t naming parameter 0, "2x" becomes "2*({0})" and
    // "3sin(t)" becomes "3*sinr(({0}))". On false, the output may hold the part already rewritten.
    out->clear();
    enum class Last { none, operand, open };
    Last last = Last::none;
    std::size_t i = 0;
    auto implied = [&] {
        if (last == Last::operand)
            *out += '*';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            implied();
            const std::size_t start = i;
            while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
                ++i;
            // An exponent only when a digit follows the e (and its sign).
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
                // Looks ahead without moving i, so an e that starts no exponent is left for the
                // name branch: "2e3" stays one number, while "2e+x" becomes
                // "2*2.718281828459045+({0})".
                std::size_t j = i + 1;
                if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                    ++j;
                if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                    i = j;
                    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                        ++i;
                }
            }
            *out += text.substr(start, i - start);
            last = Last::operand;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            const std::string word = Lower(text.substr(start, i - start));
            std::size_t next = i;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            implied();
            // The test for a call comes before the parameter lookup, so a name followed by a
            // bracket, even across spaces, is written as a function name.
            if (next < text.size() && text[next] == '(') {
                *out += FunctionName(word);
                last = Last::none;  // the bracket that follows belongs to the call
                continue;
            }
            bool parameter = false;
            for (std::size_t k = 0; k < names.size() && !parameter; ++k) {
                for (const std::string& name : names[k]) {
                    // The brackets around the placeholder keep a negative value together: "t^2" at
                    // t = -2 is evaluated as "(-2)^2", not as "-2^2". The number inside the braces
                    // is the index into `names`, which acis_EvaluateLaw uses to pick the value.
                    if (word == name) {
                        *out += "({" + std::to_string(k) + "})";
                        parameter = true;
                        break;
                    }
                }
            }
            // Other names go through in lower case for the evaluator to resolve, so an unknown one
            // shows up at evaluation rather than here. A parameter called e would take precedence
            // over the constant.
            if (!parameter)
                *out += word == "e" ? std::string("2.718281828459045") : word;
            last = Last::operand;
            continue;
        }
        if (c == '(') {
            // A bracket right after an operand is a product: "2(x+1)" becomes "2*(({0})+1)".
            implied();
            *out += c;
            last = Last::open;
        } else if (c == ')') {
            *out += c;
            // A closed bracket counts as an operand, so ")(" and ")x" also get their "*".
            last = Last::operand;
        } else if (std::string_view("+-*/^,").find(c) != std::string_view::npos) {
            *out += c;
            last = Last::none;
        } else {
            return false;
        }
        ++i;
    }
    // An empty component is refused here, which makes "vec(t,,0)" unreadable although it splits
    // into three parts.
    return !out->empty();
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, with
// a point whatever the locale. The longest such text fits easily in the buffer, so the result's
// error code is not tested.
std::string Number(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The law's "vec(...)" text cannot be read: reported like a kernel refusal.
void ReportUnreadable(const char* what, const std::string& formula) {
    tvk::Outcome outcome;
    outcome.code = tvk::Code::invalidArgument;
    outcome.message = std::string(what) + ": " + formula;
    GEI_ReportError(outcome, nullptr, nullptr);
}

}  // namespace

bool acis_ParseLaw(const std::string& formula, const std::vector<std::vector<std::string>>& names,
                   LawFormula* out) {
    if (out == nullptr)
        return false;
    std::string_view text = Trim(formula);
    // Five characters is the length of "vec()", the shortest text with the right frame; the name
    // may be in any case and spaces may follow it.
    if (text.size() < 5 || Lower(text.substr(0, 3)) != "vec")
        return false;
    text = Trim(text.substr(3));
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    text = text.substr(1, text.size() - 2);
    // The three components, split at the commas outside brackets.
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            // Going below zero means the outer brackets just removed were not a pair: "vec(a)+(b)"
            // leaves "a)+(b", which fails at its first ")".
            if (--depth < 0)
                return false;
        } else if (text[i] == ',' && depth == 0) {
            // Only commas at depth 0 separate components, so "vec(cos(t), max(t,1), 0)" gives
            // three parts and the comma inside max stays with its call.
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    parts.push_back(text.substr(from));
    if (depth != 0 || parts.size() != 3)
        return false;
    // Components are written as they are rewritten, so after a false the output may be partly
    // filled and must not be evaluated.
    for (int k = 0; k < 3; ++k) {
        if (!Rewrite(parts[static_cast<std::size_t>(k)], names, &out->component[k]))
            return false;
    }
    return true;
}

bool acis_EvaluateLaw(const LawFormula& law, const double* parameters, int count, double out[3]) {
    for (int k = 0; k < 3; ++k) {
        std::string text = law.component[k];
        for (int p = 0; p < count; ++p) {
            // Every occurrence of the placeholder is replaced, and the search resumes behind the
            // inserted value so that the new text is not scanned again. The law itself is
            // untouched because the work is done on a copy, which lets one parsed law serve all
            // samples.
            const std::string placeholder = "{" + std::to_string(p) + "}";
            const std::string value = Number(parameters[p]);
            for (std::size_t at = text.find(placeholder); at != std::string::npos;
                 at = text.find(placeholder, at + value.size()))
                text.replace(at, placeholder.size(), value);
        }
        // Infinite and undefined results count as failures too, so a pole of the formula does not
        // reach the fit as a point. Components before the failing one have already been written to
        // `out`.
        if (!calc_EvaluateNeutral(text.c_str(), &out[k]) || !std::isfinite(out[k]))
            return false;
    }
    return true;
}

int16_t GEI_LawCurve(const char* formula, double start, double end, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    if (formula == nullptr || out == nullptr)
        return 0;
    LawFormula law;
    // Both names belong to the single parameter 0, so a formula may use x and t side by side for
    // the same value.
    if (!acis_ParseLaw(formula, {{"x", "t"}}, &law)) {
        ReportUnreadable("law curve: the formula cannot be read", formula);
        return 0;
    }
    // The law is captured by reference and parsed only once; the fit calls this for its points,
    // and each call just substitutes and evaluates.
    const tvk::geom::CurveFunction f = [&](double t, tvk::Point3* p) {
        double v[3];
        if (!acis_EvaluateLaw(law, &t, 1, v))
            return false;
        *p = {v[0], v[1], v[2]};
        return true;
    };
    const tvk::OpResult fitted = tvk::geom::fitCurveFunction(f, start, end, kLawTolerance);
    if (!fitted.ok()) {
        GEI_ReportError(fitted.outcome, nullptr, nullptr);
        return 0;
    }
    return GEI_EdgeToCurve(KernelObject::OfEdge(fitted.body, 0), nullptr, 6, 2, out);
}

int16_t GEI_LawSurface(const char* formula, double uStart, double uEnd, double vStart, double vEnd,
                       EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    if (formula == nullptr || out == nullptr)
        return 0;
    LawFormula law;
    // The order of the name groups fixes the placeholder numbers: u or x is {0}, v or y is {1}.
    // The array `uv` below must keep the same order.
    if (!acis_ParseLaw(formula, {{"u", "x"}, {"v", "y"}}, &law)) {
        ReportUnreadable("law surface: the formula cannot be read", formula);
        return 0;
    }
    const tvk::geom::SurfaceFunction f = [&](double u, double v, tvk::Point3* p) {
        const double uv[2] = {u, v};
        double w[3];
        if (!acis_EvaluateLaw(law, uv, 2, w))
            return false;
        *p = {w[0], w[1], w[2]};
        return true;
    };
    const tvk::OpResult sheet =
        tvk::geom::fitSurfaceFunction(f, uStart, uEnd, vStart, vEnd, kLawSurfaceTolerance);
    if (!sheet.ok()) {
        GEI_ReportError(sheet.outcome, nullptr, nullptr);
        return 0;
    }
    // A sheet has faces and is open: only the surface maker is asked. The sheet is
    // single-sided as every built surface is; the entity is a free surface.
    tvk::BodyPtr body = sheet.body;
    GEI_MakeFacesSingleSided(&body);
    EntData *solid = nullptr, *curve = nullptr;
    // The entity goes straight into the caller's `out`; `solid` and `curve` only fill the other
    // two outputs of the call.
    if (GEI_EntityFromBody(KernelObject::OfBody(body), &solid, out, &curve) == 0) {
        ReportUnreadable("law surface: no surface entity can hold the sheet", formula);
        return 0;
    }
    (*out)->SetSubType(ASURF_PLAIN);
    return 1;
}
