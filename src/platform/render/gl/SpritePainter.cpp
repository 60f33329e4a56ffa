/*
 * Paints sticker-like pictures from an id string alone, without image files. The id's last path
 * segment is split into words, the words choose a colour and a catalogue entry, and the entry
 * yields a list of parts, each a signed distance function with a colour. The rasteriser evaluates
 * the parts at each pixel centre and blends shadow, outline and fills, in that order, over what
 * the image already holds. Paint and PaintStageCard both take this path, the card after laying its
 * own background. Names that match nothing fall back on a hash of the id, so they keep their
 * picture from run to run.
 */
#include "platform/render/gl/SpritePainter.h"

// Contents: 1. distance functions of the basic shapes  2. the picture catalogue (word -> parts)
// 3. the sticker rasteriser (outline, gradient fill, highlight)  4. stage cards.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/ColorCues.h"

namespace scramble {

namespace {

// ---- 1. Signed distances in picture units: the picture spans [-1, 1] on both axes, y up. ----

struct P2 {
    float x, y;
};
inline P2 operator-(P2 a, P2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline P2 operator*(P2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(P2 a, P2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(P2 a) {
    return std::sqrt(Dot(a, a));
}
// Zero counts as positive, so a distance multiplied by this sign never loses its size.
inline float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

using Sdf = std::function<float(P2)>;

// The convention for all shapes here: negative inside, zero on the edge, positive outside. The
// rasteriser relies on the size of the value too, for smooth edges and for the outline's width.
float Circle(P2 p, P2 c, float r) {
    return Len(p - c) - r;
}

// Measures against a box shrunk by `round` on each side and then takes `round` off the distance,
// so the corners become arcs while the outer size stays `half`. For half 0.75 and round 0.16, the
// point (0.75, 0) gives q.x = 0.16 and a result of 0.16 - 0.16 = 0, right on the edge.
float Box(P2 p, P2 c, P2 half, float round) {
    P2 q{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
    P2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term is the distance from outside, the second the negative depth inside; at least
    // one of them is zero at each point.
    return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

// A stroke with round ends: h is the position of the nearest point along a to b, clamped to the
// stroke's ends. The two points must differ, because their squared distance is the divisor.
float Segment(P2 p, P2 a, P2 b, float r) {
    P2 pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}

// Takes the nearest edge for the size and counts edge crossings for the sign, so the corners may
// run either way round. It needs at least one corner, and neighbouring corners must differ, since
// each edge's squared length is a divisor. Distances stay squared until the end, which leaves a
// single square root.
float Polygon(P2 p, const std::vector<P2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        P2 e = v[j] - v[i], w = p - v[i];
        P2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        // An edge counts when the point's height lies between its ends, with the lower end
        // included and the upper one not. A corner shared by two edges is therefore not counted
        // twice, which would flip the sign back.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A five-pointed star with its tips at radius r and its notches at r * inner: 0.95 and 0.45 put
// the notches at about 0.43. Mirroring the point across the star's axes folds the ten edges onto
// one, and only that edge is measured.
float Star(P2 p, float r, float inner) {
    const P2 k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(Dot(k1, p), 0.0f));
    p = p - k2 * (2 * std::max(Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    // This runs from tip to notch for a star of radius 1, so h is clamped to r instead of 1; ba *
    // h then ends at the real notch.
    P2 ba = P2{-k1.y, k1.x} * inner - P2{0, 1};
    float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
    return Len(p - ba * h) * Sign(p.y * ba.x - p.x * ba.y);
}

// The distance is worked out in the formula's own units and multiplied by 1.75 at the end, which
// undoes the scaling and keeps outline widths right. The lower tip lands at y = -0.95 and the
// lobes reach (0.75 + 0.354) * 1.75 - 0.95, about 0.98.
float Heart(P2 p) {
    // A heart of height about 1.1 standing on the origin, scaled to fill the picture.
    p = P2{p.x, p.y + 0.95f} * (1 / 1.75f);
    p.x = std::fabs(p.x);
    float d;
    // Beyond the line x + y = 1 the nearest edge is the round lobe; before it, it is either the
    // notch at (0, 1) or the straight side along x = y.
    if (p.y + p.x > 1) {
        d = Len(p - P2{0.25f, 0.75f}) - std::sqrt(2.0f) / 4;
    } else {
        P2 a = p - P2{0, 1};
        P2 b = p - P2{1, 1} * (0.5f * std::max(p.x + p.y, 0.0f));
        d = std::sqrt(std::min(Dot(a, a), Dot(b, b))) * Sign(p.x - p.y);
    }
    return d * 1.75f;
}

// An equilateral triangle pointing up, where r is half a side. The first step lowers it by 0.18 *
// r from its centroid: for r = 0.9 the apex is at about 0.88 and the base at about -0.68.
float Triangle(P2 p, float r) {
    const float k = std::sqrt(3.0f);
    p.y += r * 0.18f;
    p.x = std::fabs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0) p = P2{p.x - k * p.y, -k * p.x - p.y} * 0.5f;
    p.x -= std::clamp(p.x, -2 * r, 0.0f);
    return -Len(p) * Sign(p.y);
}

// Here r is the distance from the centre to a flat side, and flat sides lie at the top and bottom.
// The catalogue passes x and y swapped to stand the shape on a corner; with r = 0.78 the corners
// are then about 0.90 from the centre.
float Hexagon(P2 p, float r) {
    const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
    p = {std::fabs(p.x), std::fabs(p.y)};
    float d = std::min(kx * p.x + ky * p.y, 0.0f);
    p = p - P2{kx, ky} * (2 * d);
    p = p - P2{std::clamp(p.x, -kz * r, kz * r), r};
    return Len(p) * Sign(p.y);
}

// Exact outside both shapes, but within an overlap the depth comes out too small, which can affect
// the depth test for the gloss in Rasterise.
float Union(float a, float b) {
    return std::min(a, b);
}
// Keeps what is in a but not in b: negating b swaps its inside and outside. The order of the
// arguments matters.
float Subtract(float a, float b) {
    return std::max(a, -b);
}

// ---- 2. The catalogue. ----

struct Part {
    // Receives points already enlarged by Rasterise's factor of 1.12, so a shape may use
    // coordinates close to 1 and still leave room for its outline.
    Sdf sdf;
    Color color;
    bool flat = false;  // drawn without the gloss (small details)
};

// Parts are painted in list order, later ones on top, while the shadow and outline are drawn
// around all of them together.
struct Picture {
    std::vector<Part> parts;
    // Set for a plain colour tile. It gives a wider, white outline and makes Paint look for a cue
    // symbol to put in the middle.
    bool swatch = false;
};

Color C(uint32_t hex) {
    return Color::Hex(hex);
}

const Color kWhite = C(0xffffff), kInk = C(0x2b2350);

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // signed char holds for bytes above 127.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits at anything that is not a letter or digit and lowers the case, so "Red_Star-2" gives
// "red", "star" and "2". Capitals do not split: "RedStar" is the single word "redstar" and matches
// neither a colour nor a shape. Runs of separators yield no empty words.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : Lower(s)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            cur += c;
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    // The last word has no separator after it to push it out.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The colour here is the default; `make` receives the one actually chosen, so a colour word in the
// name repaints the main part while details with fixed colours keep theirs.
struct NamedShape {
    const char* word;
    uint32_t color;
    std::function<std::vector<Part>(Color)> make;
};

std::vector<Part> One(Sdf f, Color c) {
    return {Part{std::move(f), c}};
}

// Built on the first call and shared from then on, so pointers to its entries stay valid. Order
// carries meaning: Describe treats the entries before "left" as pictures that an unknown name may
// get, and those from "left" on as interface icons. Adding or moving a picture entry changes which
// picture unknown names receive.
const std::vector<NamedShape>& Shapes() {
    static const std::vector<NamedShape> shapes = {
        {"star", 0xffd23f,
         [](Color c) {
             // Subtracting a constant from a distance grows the shape by that much and rounds its
             // outer corners, a step many entries below repeat. Sampling at p minus an offset
             // moves the shape by that offset, here 0.06 down.
             return One([](P2 p) { return Star(p - P2{0, -0.06f}, 0.95f, 0.45f) - 0.04f; }, c);
         }},
        {"heart", 0xff4d6d, [](Color c) { return One([](P2 p) { return Heart(p); }, c); }},
        {"circle", 0x4cc9f0,
         [](Color c) {
             return One([](P2 p) { return Circle(p, {0, 0}, 0.82f); }, c);
         }},
        {"ball", 0xff8c42,
         [](Color c) {
             return std::vector<Part>{{[](P2 p) {
                                           return Circle(p, {0, 0}, 0.82f);
                                       },
                                       c},
                                      {[](P2 p) {
                                           // The absolute value turns a disc into a ring: what
                                           // remains is a band 0.05 to either side of radius 0.9.
                                           // It crosses the middle of the ball between x = -0.2
                                           // and x = -0.1, and its twin mirrors it.
                                           return std::fabs(Circle(p, {-1.05f, 0}, 0.9f)) - 0.05f;
                                       },
                                       kInk, true},
                                      {[](P2 p) {
                                           return std::fabs(Circle(p, {1.05f, 0}, 0.9f)) - 0.05f;
                                       },
                                       kInk, true}};
         }},
        {"square", 0x7ae582,
         [](Color c) {
             return One([](P2 p) { return Box(p, {0, 0}, {0.75f, 0.75f}, 0.16f); }, c);
         }},
        {"triangle", 0x9b5de5,
         [](Color c) { return One([](P2 p) { return Triangle(p, 0.9f) - 0.06f; }, c); }},
        {"diamond", 0x00bbf9,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Polygon(p, {{0, 0.95f}, {0.72f, 0}, {0, -0.95f}, {-0.72f, 0}}) - 0.04f;
                 },
                 c);
         }},
        {"hexagon", 0xf15bb5,
         [](Color c) {
             return One([](P2 p) { return Hexagon(P2{p.y, p.x}, 0.78f) - 0.04f; }, c);
         }},
        {"moon", 0xfee440,
         [](Color c) {
             return One(
                 [](P2 p) {
                     // The bite is centred up and to the right, so the crescent is thickest at the
                     // lower left.
                     return Subtract(Circle(p, {0, 0}, 0.85f), Circle(p, {0.42f, 0.28f}, 0.7f));
                 },
                 c);
         }},
        {"cross", 0xef476f,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.2f),
                                  Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.2f));
                 },
                 c);
         }},
        {"plus", 0x06d6a0,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Union(Box(p, {0, 0}, {0.8f, 0.26f}, 0.1f), Box(p, {0, 0}, {0.26f, 0.8f}, 0.1f));
                 },
                 c);
         }},
        {"flower", 0xff70a6,
         [](Color c) {
             std::vector<Part> parts;
             parts.push_back(
                 {[](P2 p) {
                      // Starts far outside so that the first petal always wins the union. The
                      // angles begin a quarter turn up and advance by a fifth of a turn, which
                      // puts one petal at the top.
                      float d = 10;
                      for (int i = 0; i < 5; ++i) {
                          float a = 1.5708f + float(i) * 1.2566f;
                          d = Union(d, Circle(p, {0.5f * std::cos(a), 0.5f * std::sin(a)}, 0.38f));
                      }
                      return d;
                  },
                  c});
             parts.push_back({[](P2 p) { return Circle(p, {0, 0}, 0.3f); }, C(0xffd23f)});
             return parts;
         }},
        {"cloud", 0xe0f4ff,
         [](Color c) {
             return One(
                 [](P2 p) {
                     // The bottom box has a rounding equal to its half height, 0.2, so its ends
                     // are half circles and no corner shows below the puffs.
                     return Union(Union(Circle(p, {-0.45f, -0.15f}, 0.4f), Circle(p, {0.1f, 0.15f}, 0.52f)),
                                  Union(Circle(p, {0.55f, -0.15f}, 0.36f),
                                        Box(p, {0.05f, -0.35f}, {0.85f, 0.2f}, 0.2f)));
                 },
                 c);
         }},
        {"sun", 0xffb703,
         [](Color c) {
             return std::vector<Part>{{[](P2 p) {
                                           float d = Circle(p, {0, 0}, 0.5f);
                                           for (int i = 0; i < 8; ++i) {
                                               float a = float(i) * 0.7854f;
                                               P2 dir{std::cos(a), std::sin(a)};
                                               // With their round ends the rays span 0.53 to 0.97
                                               // from the centre, leaving a gap of 0.03 around the
                                               // disc of radius 0.5. The outline, wider than that
                                               // gap, fills it with ink.
                                               d = Union(d, Segment(p, dir * 0.62f, dir * 0.88f, 0.09f));
                                           }
                                           return d;
                                       },
                                       c}};
         }},
        {"apple", 0xe63946,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      return Union(Circle(p, {-0.3f, -0.1f}, 0.6f), Circle(p, {0.3f, -0.1f}, 0.6f)) + 0.0f;
                  },
                  c},
                 {[](P2 p) {
                      return Segment(p, {0, 0.45f}, {0.08f, 0.85f}, 0.07f);
                  },
                  C(0x7f4f24), true},
                 {[](P2 p) {
                      return Circle(p, {0.3f, 0.72f}, 0.2f);
                  },
                  C(0x52b788)}};
         }},
        {"cherry", 0xd00000,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      return Union(Segment(p, {-0.4f, -0.3f}, {0.15f, 0.8f}, 0.05f),
                                   Segment(p, {0.45f, -0.35f}, {0.15f, 0.8f}, 0.05f));
                  },
                  C(0x40916c), true},
                 {[](P2 p) {
                      return Union(Circle(p, {-0.4f, -0.45f}, 0.38f), Circle(p, {0.45f, -0.5f}, 0.38f));
                  },
                  c}};
         }},
        {"tree", 0x2dc653,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      // The trunk is listed before the foliage and reaches up to y = -0.45, so the
                      // foliage covers its top end.
                      return Box(p, {0, -0.7f}, {0.14f, 0.25f}, 0.05f);
                  },
                  C(0x9c6644)},
                 {[](P2 p) {
                      return Polygon(p, {{0, 0.95f}, {0.7f, -0.5f}, {-0.7f, -0.5f}}) - 0.05f;
                  },
                  c}};
         }},
        {"house", 0xff9f1c,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      return Box(p, {0, -0.35f}, {0.6f, 0.5f}, 0.06f);
                  },
                  c},
                 {[](P2 p) {
                      return Polygon(p, {{0, 0.92f}, {0.85f, 0.1f}, {-0.85f, 0.1f}}) - 0.04f;
                  },
                  C(0xe63946)},
                 {[](P2 p) {
                      return Box(p, {0, -0.55f}, {0.17f, 0.3f}, 0.06f);
                  },
                  C(0x6f4518), true}};
         }},
        {"fish", 0x48cae4,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      // Squashing y by 0.62 makes an ellipse about 0.81 long and 0.5 high to
                      // either side of its centre. Multiplying by 0.62 again keeps the value from
                      // exceeding the true distance, though it falls short along the length, so
                      // the outline is wider at the nose than on the back.
                      float body = Len(P2{(p.x + 0.12f) / 1.0f, p.y / 0.62f}) * 0.62f - 0.5f;
                      return Union(body, Polygon(p, {{0.45f, 0}, {0.95f, 0.45f}, {0.95f, -0.45f}}));
                  },
                  c},
                 {[](P2 p) {
                      return Circle(p, {-0.35f, 0.08f}, 0.09f);
                  },
                  kInk, true}};
         }},
        {"mushroom", 0xe5383b,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      return Box(p, {0, -0.5f}, {0.25f, 0.4f}, 0.15f);
                  },
                  C(0xfff1d0)},
                 {[](P2 p) {
                      // The box spans y = -1.4 to -0.2 and cuts the disc off flat at -0.2. The
                      // stem reaches -0.1 and is painted earlier, so the cap hides its top.
                      return Subtract(Circle(p, {0, -0.1f}, 0.85f), Box(p, {0, -0.8f}, {1, 0.6f}, 0));
                  },
                  c},
                 {[](P2 p) {
                      return Union(Circle(p, {-0.35f, 0.25f}, 0.13f), Circle(p, {0.3f, 0.4f}, 0.11f));
                  },
                  kWhite, true}};
         }},
        {"bolt", 0xffd60a,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Polygon(p, {{0.15f, 0.95f},
                                        {-0.55f, -0.05f},
                                        {-0.05f, -0.05f},
                                        {-0.2f, -0.95f},
                                        {0.55f, 0.15f},
                                        {0.05f, 0.15f}}) -
                            0.03f;
                 },
                 c);
         }},
        {"crown", 0xffc300,
         [](Color c) {
             return std::vector<Part>{{[](P2 p) {
                                           return Polygon(p, {{-0.8f, -0.55f},
                                                              {0.8f, -0.55f},
                                                              {0.85f, 0.55f},
                                                              {0.42f, 0.05f},
                                                              {0, 0.7f},
                                                              {-0.42f, 0.05f},
                                                              {-0.85f, 0.55f}}) -
                                                  0.04f;
                                       },
                                       c},
                                      {[](P2 p) {
                                           return Circle(p, {0, -0.25f}, 0.13f);
                                       },
                                       C(0xe63946), true}};
         }},
        {"lock", 0xffb703,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      P2 cc{0, 0.15f};
                      float r = 0.42f;
                      // Above the centre the shackle is half a ring, below it two straight legs.
                      // The ring's half thickness and the legs' radius are both 0.12 so that they
                      // meet without a step, and the legs end behind the body, whose top is at y =
                      // 0.08.
                      if (p.y > cc.y) return std::fabs(Len(p - cc) - r) - 0.12f;
                      return Union(Segment(p, {-r, cc.y}, {-r, -0.2f}, 0.12f),
                                   Segment(p, {r, cc.y}, {r, -0.2f}, 0.12f));
                  },
                  C(0xc9d1e0)},
                 {[](P2 p) {
                      return Box(p, {0, -0.42f}, {0.68f, 0.5f}, 0.14f);
                  },
                  c},
                 {[](P2 p) {
                      return Union(Circle(p, {0, -0.32f}, 0.13f), Box(p, {0, -0.55f}, {0.05f, 0.16f}, 0.04f));
                  },
                  kInk, true}};
         }},
        {"coin", 0xffc300,
         [](Color c) {
             return std::vector<Part>{{[](P2 p) {
                                           return Circle(p, {0, 0}, 0.85f);
                                       },
                                       c},
                                      {[](P2 p) {
                                           return std::fabs(Circle(p, {0, 0}, 0.62f)) - 0.05f;
                                       },
                                       C(0xe09f00), true},
                                      {[](P2 p) {
                                           return Star(p - P2{0, -0.04f}, 0.4f, 0.45f);
                                       },
                                       C(0xfff3b0), true}};
         }},
        {"trophy", 0xffc300,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      return Union(std::fabs(Circle(p, {-0.55f, 0.35f}, 0.25f)) - 0.08f,
                                   std::fabs(Circle(p, {0.55f, 0.35f}, 0.25f)) - 0.08f);
                  },
                  c},
                 {[](P2 p) {
                      // The box starts at y = 0.5, which gives the cup its flat rim just above the
                      // middle of the disc.
                      return Subtract(Circle(p, {0, 0.4f}, 0.55f), Box(p, {0, 1.0f}, {1, 0.5f}, 0));
                  },
                  c},
                 {[](P2 p) {
                      return Box(p, {0, -0.3f}, {0.1f, 0.3f}, 0.03f);
                  },
                  c},
                 {[](P2 p) {
                      return Box(p, {0, -0.75f}, {0.45f, 0.14f}, 0.06f);
                  },
                  C(0x9c6644)}};
         }},
        {"medal", 0xffc300,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      // Both ribbons come before the disc and end at y = 0.1, inside its radius of
                      // 0.55, so their lower ends are hidden.
                      return Polygon(p, {{-0.45f, 0.95f}, {-0.1f, 0.95f}, {0.2f, 0.1f}, {-0.15f, 0.1f}});
                  },
                  C(0x4361ee)},
                 {[](P2 p) {
                      return Polygon(p, {{0.45f, 0.95f}, {0.1f, 0.95f}, {-0.2f, 0.1f}, {0.15f, 0.1f}});
                  },
                  C(0xef476f)},
                 {[](P2 p) {
                      return Circle(p, {0, -0.3f}, 0.55f);
                  },
                  c},
                 {[](P2 p) {
                      return Star(p - P2{0, -0.33f}, 0.3f, 0.45f);
                  },
                  C(0xfff3b0), true}};
         }},
        {"flag", 0xef476f,
         [](Color c) {
             return std::vector<Part>{{[](P2 p) {
                                           return Segment(p, {-0.6f, -0.9f}, {-0.6f, 0.85f}, 0.07f);
                                       },
                                       C(0x8d99ae)},
                                      {[](P2 p) {
                                           return Polygon(p, {{-0.55f, 0.85f}, {0.8f, 0.5f}, {-0.55f, 0.1f}});
                                       },
                                       c}};
         }},
        {"ghost", 0xf8f9fa,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      // The box is as wide as the disc and its top is level with the disc's
                      // centre, so the dome runs straight into the sides. The two discs subtracted
                      // below cut the wavy hem.
                      float d = Union(Circle(p, {0, 0.2f}, 0.65f), Box(p, {0, -0.35f}, {0.65f, 0.55f}, 0.0f));
                      return Subtract(
                          d, Union(Circle(p, {-0.32f, -0.95f}, 0.2f), Circle(p, {0.32f, -0.95f}, 0.2f)));
                  },
                  c},
                 {[](P2 p) {
                      return Union(Circle(p, {-0.25f, 0.25f}, 0.11f), Circle(p, {0.25f, 0.25f}, 0.11f));
                  },
                  kInk, true}};
         }},
        {"drop", 0x4895ef,
         [](Color c) {
             return One(
                 [](P2 p) {
                     // The triangle's lower corners are about 0.58 from the disc's centre, inside
                     // its radius of 0.6, so only the pointed top sticks out.
                     return Union(Circle(p, {0, -0.3f}, 0.6f),
                                  Polygon(p, {{0, 0.95f}, {0.52f, -0.05f}, {-0.52f, -0.05f}}));
                 },
                 c);
         }},
        // Interface icons.
        {"left", 0xffffff,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Polygon(p, {{-0.75f, 0}, {0.4f, 0.75f}, {0.4f, -0.75f}}) - 0.1f;
                 },
                 c);
         }},
        {"right", 0xffffff,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Polygon(p, {{0.75f, 0}, {-0.4f, -0.75f}, {-0.4f, 0.75f}}) - 0.1f;
                 },
                 c);
         }},
        {"play", 0x06d6a0,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Polygon(p, {{0.8f, 0}, {-0.5f, -0.8f}, {-0.5f, 0.8f}}) - 0.08f;
                 },
                 c);
         }},
        {"up", 0xffffff,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Union(Polygon(p, {{0, 0.85f}, {0.7f, 0.05f}, {-0.7f, 0.05f}}) - 0.06f,
                                  Box(p, {0, -0.35f}, {0.24f, 0.5f}, 0.08f));
                 },
                 c);
         }},
        {"down", 0xffffff,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Union(Polygon(p, {{0, -0.85f}, {-0.7f, -0.05f}, {0.7f, -0.05f}}) - 0.06f,
                                  Box(p, {0, 0.35f}, {0.24f, 0.5f}, 0.08f));
                 },
                 c);
         }},
        {"pause", 0xffffff,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Union(Box(p, {-0.32f, 0}, {0.18f, 0.7f}, 0.08f),
                                  Box(p, {0.32f, 0}, {0.18f, 0.7f}, 0.08f));
                 },
                 c);
         }},
        {"check", 0x06d6a0,
         [](Color c) {
             return One(
                 [](P2 p) {
                     // The two strokes share the point (-0.15, -0.5) and the same radius, which
                     // makes the bend a smooth round joint.
                     return Union(Segment(p, {-0.6f, 0}, {-0.15f, -0.5f}, 0.17f),
                                  Segment(p, {-0.15f, -0.5f}, {0.65f, 0.55f}, 0.17f));
                 },
                 c);
         }},
        {"gear", 0x8d99ae,
         [](Color c) {
             return One(
                 [](P2 p) {
                     float d = Circle(p, {0, 0}, 0.6f);
                     for (int i = 0; i < 8; ++i) {
                         float a = float(i) * 0.7854f;
                         d = Union(d, Segment(p, {0, 0}, P2{std::cos(a), std::sin(a)} * 0.82f, 0.14f));
                     }
                     // The teeth are strokes that start at the centre, so the hole has to be cut
                     // after the union or they would fill it again.
                     return Subtract(d, Circle(p, {0, 0}, 0.25f));
                 },
                 c);
         }},
        {"note", 0x9b5de5,
         [](Color c) {
             return One(
                 [](P2 p) {
                     return Union(Union(Circle(p, {-0.35f, -0.55f}, 0.28f),
                                        Segment(p, {-0.1f, -0.55f}, {-0.1f, 0.75f}, 0.08f)),
                                  Polygon(p, {{-0.1f, 0.85f}, {0.6f, 0.55f}, {0.6f, 0.3f}, {-0.1f, 0.55f}}));
                 },
                 c);
         }},
        {"speaker", 0x4361ee,
         [](Color c) {
             return std::vector<Part>{
                 {[](P2 p) {
                      return Polygon(p, {{-0.8f, 0.25f},
                                         {-0.4f, 0.25f},
                                         {0.1f, 0.7f},
                                         {0.1f, -0.7f},
                                         {-0.4f, -0.25f},
                                         {-0.8f, -0.25f}});
                  },
                  c},
                 {[](P2 p) {
                      // Returning 10 puts everything left of x = 0.25 far outside, which leaves
                      // only the right-hand arc of the ring as a sound wave.
                      return p.x < 0.25f ? 10.0f : std::fabs(Circle(p, {0.1f, 0}, 0.55f)) - 0.07f;
                  },
                  c}};
         }},
    };
    return shapes;
}

struct ColorWord {
    const char* word;
    uint32_t hex;
};
// Entries must be lower case and a single word, because they are compared with the output of
// Words. Several names may share a value, as "gray" and "grey" do.
const std::vector<ColorWord>& ColorWords() {
    static const std::vector<ColorWord> colors = {
        {"red", 0xef233c},       {"blue", 0x3a86ff},   {"green", 0x38b000},  {"yellow", 0xffd60a},
        {"orange", 0xff8500},    {"purple", 0x8338ec}, {"violet", 0x8338ec}, {"pink", 0xff5da2},
        {"cyan", 0x00c2e0},      {"teal", 0x2ec4b6},   {"white", 0xf8f9fa},  {"black", 0x2b2d42},
        {"brown", 0x9c6644},     {"gray", 0x8d99ae},   {"grey", 0x8d99ae},   {"lime", 0xa7e22e},
        {"magenta", 0xe0218a},   {"gold", 0xffc300},   {"silver", 0xc9d1e0}, {"navy", 0x1d3557},
        {"sky", 0x7fd1ff},       {"mint", 0x80ffdb},   {"peach", 0xffb4a2},  {"lavender", 0xc8b6ff},
        {"turquoise", 0x40e0d0},
    };
    return colors;
}

// Words that name the same picture as a catalogue entry.
const char* Alias(const std::string& w) {
    // Looked up once, not repeatedly, so each target has to be a word of the catalogue itself.
    // Plurals are not derived here, which is why "wins" stands beside "win". Words keeps digits,
    // so "round1" arrives whole and gives the flag, while "round" gives the circle.
    static const std::pair<const char*, const char*> aliases[] = {
        {"dot", "circle"},    {"round", "circle"},     {"box", "square"},     {"block", "square"},
        {"hex", "hexagon"},   {"x", "cross"},          {"money", "coin"},     {"cup", "trophy"},
        {"win", "trophy"},    {"wins", "trophy"},      {"back", "left"},      {"previous", "left"},
        {"prev", "left"},     {"next", "right"},       {"arrow", "right"},    {"jump", "up"},
        {"settings", "gear"}, {"music", "note"},       {"sound", "speaker"},  {"tick", "check"},
        {"ok", "check"},      {"lightning", "bolt"},   {"thunder", "bolt"},   {"rhombus", "diamond"},
        {"gem", "diamond"},   {"locked", "lock"},      {"champion", "crown"}, {"king", "crown"},
        {"rain", "drop"},     {"water", "drop"},       {"petal", "flower"},   {"daisy", "flower"},
        {"rect", "square"},   {"rectangle", "square"}, {"close", "cross"},    {"round1", "flag"},
        {"level", "medal"},   {"exp", "star"},         {"start", "play"},     {"go", "play"},
    };
    for (const auto& [from, to] : aliases)
        if (w == from) return to;
    return nullptr;
}

// The 32-bit FNV-1a hash. Unsigned arithmetic wraps by definition and the cast makes bytes
// independent of char's sign, so picks stay the same across runs and platforms, which std::hash
// does not promise. Changing it would change the looks of all unknown names.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

// Returns a view into the caller's text, valid only as long as that text. "Stages/Red Star" gives
// "Red Star"; an id without a slash is returned whole.
std::string_view NameOf(std::string_view id) {
    size_t slash = id.rfind('/');
    return slash == std::string_view::npos ? id : id.substr(slash + 1);
}

// Turns an id into parts in three cases: a shape word gives that picture, in the named colour if
// there is one; a colour word alone gives a swatch; neither gives a picture and colour picked by
// hash. "gold_star" is thus a star in gold, "gold" a swatch.
Picture Describe(std::string_view id, bool safePalette) {
    std::string_view name = NameOf(id);
    std::optional<Color> color = SpritePainter::NamedColor(name, safePalette);
    const NamedShape* shape = nullptr;
    for (const std::string& w : Words(name)) {
        std::string word = Alias(w) ? Alias(w) : w;
        // The search goes on after a match, so the last shape word in the name wins: "star_box"
        // becomes a square. A plain "s" is also accepted after a catalogue word, as in "hearts".
        for (const auto& s : Shapes())
            if (word == s.word || word == std::string(s.word) + "s") shape = &s;
    }
    Picture pic;
    if (!shape && color) {
        // A colour alone is a swatch: a flat tile of that colour.
        pic.swatch = true;
        pic.parts.push_back({[](P2 p) { return Box(p, {0, 0}, {0.86f, 0.86f}, 0.2f); }, *color});
        return pic;
    }
    if (!shape) {
        // Unknown: a stable pick from the catalogue's pictures (not its interface icons).
        const auto& all = Shapes();
        size_t pictures = 0;
        while (pictures < all.size() && std::string_view(all[pictures].word) != "left") ++pictures;
        // The hash covers the full id, folders included, so the same name under two folders may
        // get different pictures. "left" must not become the first entry, or the count would be 0
        // and the remainder undefined.
        shape = &all[Hash(id) % pictures];
        if (!color) color = SpritePainter::HashColor(id);
    }
    pic.parts = shape->make(color.value_or(C(shape->color)));
    return pic;
}

// ---- 3. Rasteriser: an ink outline around the union, then glossy fills. ----

inline float Coverage(float dPixels) {
    // Turns a signed distance in pixels into an opacity, ramping over one pixel across the edge:
    // -0.5 or less gives 1, the edge itself 0.5, and 0.5 or more gives 0.
    return std::clamp(0.5f - dPixels, 0.0f, 1.0f);
}

// Lays a colour over a pixel whose colour is stored unmultiplied by alpha. Dividing by the
// resulting alpha keeps edges from darkening: ink at a = 0.5 on an empty pixel stores the full ink
// colour with alpha 128. The opacity comes from `a` alone; the colour's own alpha is not used.
void Blend(uint8_t* px, Color c, float a) {
    if (a <= 0) return;
    float dstA = px[3] / 255.0f;
    float outA = a + dstA * (1 - a);
    auto ch = [&](int i, float src) {
        float dst = px[i] / 255.0f;
        float v = outA > 0 ? (src * a + dst * dstA * (1 - a)) / outA : 0;
        px[i] = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    ch(0, c.r);
    ch(1, c.g);
    ch(2, c.b);
    px[3] = uint8_t(std::clamp(outA, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Draws into a square of `size` pixels whose top-left corner is (x0, y0), blending over what is
// there. The square must lie within the image, as At does not check. At size 128 a pixel is 2 /
// 128 = 0.015625 units, so the outline of 0.07 is about 4.5 pixels wide and scales with the
// picture.
void Rasterise(const Picture& pic, Image& img, int x0, int y0, int size) {
    const float unitsPerPixel = 2.0f / float(size);
    const float outline = pic.swatch ? 0.09f : 0.07f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and flips y, since image rows run downwards while the
            // shapes have y up.
            P2 p{(float(x) + 0.5f) * unitsPerPixel - 1, 1 - (float(y) + 0.5f) * unitsPerPixel};
            // Shrink slightly so the outline stays inside the picture.
            P2 q = p * 1.12f;
            uint8_t* px = img.At(x0 + x, y0 + y);
            float uni = 1e9f;
            std::vector<float> ds(pic.parts.size());
            // Distances are divided by 1.12 to bring them back from the enlarged coordinates to
            // picture units. An edge at 0.95 is drawn at about 0.85, and the outline then ends
            // near 0.92. They are kept in ds so that the fills need not evaluate the shapes again.
            for (size_t i = 0; i < pic.parts.size(); ++i)
                uni = std::min(uni, ds[i] = pic.parts[i].sdf(q) / 1.12f);
            Color ink = pic.swatch ? kWhite : kInk;
            // Soft drop shadow below-right, then the outline.
            float shadow = 1e9f;
            for (const Part& part : pic.parts)
                shadow = std::min(shadow, part.sdf(q - P2{0.05f, -0.08f}) / 1.12f);
            // Subtracting the outline's width makes the shadow as large as the outlined sticker,
            // so it shows past the ink. It peaks at a quarter opacity.
            Blend(px, Color{0.1f, 0.05f, 0.25f, 1}, 0.25f * Coverage((shadow - outline) / unitsPerPixel));
            Blend(px, ink, Coverage((uni - outline) / unitsPerPixel));
            // Each part is filled by its own distance, without an outline between parts; overlaps
            // are settled by list order.
            for (size_t i = 0; i < pic.parts.size(); ++i) {
                const Part& part = pic.parts[i];
                float a = Coverage(ds[i] / unitsPerPixel);
                if (a <= 0) continue;
                Color c = part.color;
                if (!part.flat) {
                    // Lighter at the top, a little darker at the bottom, and a gloss spot top-left.
                    c = p.y > 0 ? Mix(c, kWhite, 0.18f * p.y) : Mix(c, Color{0, 0, 0, 1}, -0.12f * p.y);
                    // Dividing by eight pixels instead of one spreads the spot's edge over about
                    // eight pixels. The depth test on the next line keeps the gloss off a rim of
                    // 0.12 units and off thin shapes.
                    float gloss = Coverage((Len(p - P2{-0.35f, 0.45f}) - 0.22f) / (unitsPerPixel * 8));
                    if (ds[i] < -0.12f) c = Mix(c, kWhite, 0.35f * gloss);
                }
                Blend(px, c, a);
            }
        }
}

}  // namespace

// The first colour word in the name decides, whatever follows it: "blue_red_ball" is blue. With
// the safe palette on, the word's cue supplies the colour if it has one; otherwise the table's
// value stands. No colour word gives nullopt, which lets Describe use the shape's default.
std::optional<Color> SpritePainter::NamedColor(std::string_view name, bool safePalette) {
    for (const std::string& w : Words(name))
        for (const auto& c : ColorWords())
            if (w == c.word) {
                if (const ColorCue* cue = safePalette ? FindColorCue(w) : nullptr) return cue->safe;
                return C(c.hex);
            }
    return std::nullopt;
}

Color SpritePainter::HashColor(std::string_view text) {
    static const uint32_t palette[] = {0xff595e, 0xffca3a, 0x8ac926, 0x1982c4, 0x6a4c93, 0xff924c,
                                       0x52a675, 0xf15bb5, 0x00bbf9, 0x00f5d4, 0x9b5de5, 0xfee440};
    return C(palette[Hash(text) % (sizeof(palette) / sizeof(palette[0]))]);
}

// Starts from a transparent square, so whatever lies outside the sticker and its shadow stays
// see-through.
Image SpritePainter::Paint(std::string_view id, int size, bool safePalette) {
    Image img(size, size);
    Picture pic = Describe(id, safePalette);
    Rasterise(pic, img, 0, 0, size);
    if (pic.swatch) {
        // The swatch's colour word names its cue: the symbol goes in the middle, with an outline of
        // its own so that it reads on a pale swatch as well as on a dark one.
        for (const std::string& w : Words(NameOf(id)))
            if (const ColorCue* cue = FindColorCue(w)) {
                // At size 128 the symbol gets 76 pixels and starts 26 in from each side. It goes
                // through Describe and Rasterise, not Paint, so a symbol cannot call for a further
                // symbol.
                int inner = size * 3 / 5;
                Rasterise(Describe(CueSymbolSprite(*cue), false), img, (size - inner) / 2, (size - inner) / 2,
                          inner);
                // One symbol is enough: later words with cues would be painted over the first.
                break;
            }
    }
    return img;
}

// Paints an opaque card: sky over the top 62 % of the rows, grass below, and the stage's picture
// in the middle. The grass fades half way towards a colour hashed from the name, which tells
// stages apart even when their pictures match.
Image SpritePainter::PaintStageCard(std::string_view stageName, int width, int height) {
    Image img(width, height);
    Color base = HashColor(stageName);
    Color sky = C(0x7fd1ff), top = C(0x3a86ff), grass = C(0x7ae582);
    for (int y = 0; y < height; ++y) {
        float t = float(y) / float(height);
        // Each band rescales t to its own 0 to 1 range. At a height of 100, row 31 has t = 0.31
        // and lies half way through the sky.
        Color row =
            t < 0.62f ? Mix(top, sky, t / 0.62f) : Mix(grass, Mix(grass, base, 0.5f), (t - 0.62f) / 0.38f);
        for (int x = 0; x < width; ++x) {
            uint8_t* px = img.At(x, y);
            px[0] = uint8_t(row.r * 255), px[1] = uint8_t(row.g * 255), px[2] = uint8_t(row.b * 255),
            px[3] = 255;
        }
    }
    // The picture takes three quarters of the shorter side: on a 320 by 180 card it is 135 pixels,
    // placed at (92, 22).
    int size = std::min(width, height) * 3 / 4;
    // The prefix is dropped for word matching but counts in the hash for unknown names. A name
    // that is only a colour gives a bare swatch here, since the cue symbol is added in Paint.
    Picture pic = Describe(std::string("Stages/") + std::string(stageName), false);
    Rasterise(pic, img, (width - size) / 2, (height - size) / 2, size);
    return img;
}

}  // namespace scramble
