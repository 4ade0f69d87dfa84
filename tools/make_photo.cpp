// Draws the photograph of a shop's sales floor and writes it as a 260 x 192 bitmap with
// 8 bits per pixel and a 256-colour palette (uncompressed, bottom-up).
//
// The picture is ray-traced from a small scene of boxes, spheres and upright cylinders:
// a hall under a glass roof, wall shelving and counters below a gallery, a railing along the
// gallery with more shelving behind it, two gondolas, a till and a few shoppers. The goods on
// the shelves are a texture worked out from the hit point, so the scene stays small. The RGB
// result gets a palette of its own (median cut, refined by a few k-means rounds) and is
// dithered onto it by error diffusion. Everything is seeded by fixed numbers: every run
// writes the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace {

// Render, Dither and EncodeBmp all index a pixel as y * kWidth + x with row 0 at the top, so the
// size is set here alone. At 260 the width is a multiple of four, which lets a row of the bitmap
// go without padding.
constexpr int kWidth = 260;
constexpr int kHeight = 192;
// A pixel averages kSamples * kSamples = 16 camera rays, so the render time grows with the square
// of this number.
constexpr int kSamples = 4;  // per axis, per pixel

// Serves as point, direction and linear-light colour alike. The product of two Vecs goes component
// by component, which is how a surface colour filters light; Dot is the geometric product.
struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
Vec operator*(Vec a, Vec b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The argument must not have zero length, since the division has no guard.
Vec Normalized(Vec a) {
    return a * (1.0 / std::sqrt(Dot(a, a)));
}
Vec Mix(Vec a, Vec b, double t) {
    return a * (1 - t) + b * t;
}
double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
// Rises from 0 at e0 to 1 at e1 with a flat slope at both ends, and stays at 0 or 1 outside them.
// Smooth(0.55, 1.0, 0.775) has t = 0.5 and gives 0.5. The two edges must differ.
double Smooth(double e0, double e1, double v) {
    double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Uses floor rather than truncation, so repeating patterns run on unbroken across zero:
// Fract(-0.25) is 0.75, not -0.25.
double Fract(double v) {
    return v - std::floor(v);
}

// Colours are given as sRGB bytes and shaded in linear light.
Vec Rgb(int r, int g, int b) {
    // A plain 2.2 power, undone by the 1 / 2.2 power in Render's tone curve; the two have to
    // change together. Byte 128 becomes about 0.22.
    auto lin = [](int c) { return std::pow(c / 255.0, 2.2); };
    return {lin(r), lin(g), lin(b)};
}

// A pure function of its arguments, built on unsigned arithmetic that wraps by definition, so it
// gives the same number on every platform. The goods, the noise and the sampling jitter all come
// from it: changing a constant changes the whole picture.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
    std::uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
// Takes the low 24 bits over 2^24, which a double holds exactly; the result can be 0 but stays
// below 1.
double Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
    return (Hash(a, b, c) & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise on a unit lattice, for wood grain, marble and wear.
double Noise(double x, double y) {
    // Hashes the four lattice corners round the point and blends between them. Adding 4096 keeps
    // the lattice numbers positive for the small negative coordinates of the scene.
    double ix = std::floor(x), iy = std::floor(y);
    double fx = x - ix, fy = y - iy;
    auto at = [&](int dx, int dy) {
        return Hash01(std::uint32_t(int(ix) + dx + 4096), std::uint32_t(int(iy) + dy + 4096), 7);
    };
    // Smoothed weights have no slope at the lattice lines, where plain linear ones would leave
    // visible creases.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double top = at(0, 0) * (1 - sx) + at(1, 0) * sx;
    double bottom = at(0, 1) * (1 - sx) + at(1, 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Picks the branch in Albedo that colours a hit. Railing also matters to Intersect, which lets
// rays through its gaps. A value without a branch of its own would fall through to the object's
// plain colour.
enum class Material {
    Plain,
    Floor,
    Wall,
    Ceiling,
    Skylight,
    Shelf,    // goods on the faces named by `faces`
    Counter,  // wooden counter with a glass showcase on the faces named by `faces`
    Railing,  // see-through between its balusters
    Lamp,     // glows
    Wood,
    Fascia,  // the gallery's front edge with its decorative band
    Till,
    Sign,
};

enum class Shape { Box, Sphere, Cylinder };

// Face bits for the goods side of a shelf or the glass side of a counter.
constexpr unsigned kMinusX = 1, kPlusX = 2, kMinusZ = 16;

// One solid of the scene. The meaning of `lo` and `hi` depends on the shape, and Add fills the
// members by position, so their order here must match the list there.
struct Object {
    Shape shape;
    Vec lo, hi;  // box corners; sphere centre in lo, radius in hi.x;
                 // cylinder: axis (lo.x, lo.z), y from lo.y to hi.y, radius hi.x
    Material material;
    Vec colour;
    // Bit n stands for face n of Hit::face: kPlusX = 2 is 1 << 1 and kMinusZ = 16 is 1 << 4.
    unsigned faces = 0;
    // Seeds the goods in Goods and Showcase, so two units of the same size carry different stock.
    int id = 0;
    bool castsShadow = true;
};

// The starting distance of 1e30 lies beyond anything in the scene, so the first real hit replaces
// it. `object` is an index into Scene's objects_ and stays -1 until Intersect accepts a hit.
struct Hit {
    double t = 1e30;
    Vec point, normal;
    int object = -1;
    int face = 0;  // 0..5: -x +x -y +y -z +z for boxes, 6 for curved surfaces
};

// A point that Shade adds up; it has no visible body. The glowing spheres of the pendants are
// separate objects placed at the same spot.
struct Light {
    Vec position;
    Vec power;
};

// The constructor fills the object and light lists, and the methods used afterwards are const.
// Trace finds the nearest hit through Intersect, Shade asks Albedo for the surface and gathers the
// light with shadow rays, and a glossy surface sends one more ray back through Trace.
class Scene {
  public:
    Scene() { Build(); }

    // Tests the objects one by one. A camera or reflection ray gets the nearest hit closer than
    // maxT; a shadow ray stops at the first object in the way. Pass a fresh Hit, because its
    // distance already acts as a limit, and a unit direction, so that distances are in scene
    // units.
    bool Intersect(Vec origin, Vec dir, Hit& best, bool shadowRay, double maxT) const {
        bool any = false;
        for (int i = 0; i < int(objects_.size()); ++i) {
            const Object& o = objects_[i];
            if (shadowRay && !o.castsShadow)
                continue;
            Hit h;
            if (!IntersectOne(o, origin, dir, h))
                continue;
            if (h.t >= best.t || h.t >= maxT)
                continue;
            // IntersectOne sees a railing as a solid box. A hit that falls in a gap is dropped
            // here, and the ray goes on to whatever lies behind.
            if (o.material == Material::Railing && !RailingSolid(o, h.point))
                continue;
            h.object = i;
            best = h;
            any = true;
            // For a shadow ray it is enough that something blocks, so `best` then holds the first
            // blocker in list order, which need not be the nearest.
            if (shadowRay)
                return true;
        }
        return any;
    }

    // `depth` is 0 for camera rays and 1 for their reflections. `sample` seeds the jitter, so the
    // same arguments give the same colour.
    Vec Trace(Vec origin, Vec dir, int depth, std::uint32_t sample) const;

  private:
    std::vector<Object> objects_;
    // Order matters: Shade sends shadow rays to the first six, which must be the pendant lamps.
    std::vector<Light> lights_;
    // Runs up by one for each Add. Adding an object ahead of a shelf or showcase in Build shifts
    // the ids after it and so restocks those units with other goods.
    int nextId_ = 1;

    void Add(Shape s, Vec lo, Vec hi, Material m, Vec colour, unsigned faces = 0,
             bool shadow = true) {
        objects_.push_back({s, lo, hi, m, colour, faces, nextId_++, shadow});
    }
    void Box(Vec lo, Vec hi, Material m, Vec colour, unsigned faces = 0, bool shadow = true) {
        Add(Shape::Box, lo, hi, m, colour, faces, shadow);
    }

    void Build();
    void AddShopper(double x, double z, double floorY, Vec coat, Vec trousers, double height,
                    int hair);
    void AddRailing(Vec lo, Vec hi, std::initializer_list<double> posts);

    static bool IntersectOne(const Object& o, Vec org, Vec dir, Hit& h);
    static bool RailingSolid(const Object& o, Vec p);

    Vec Albedo(const Object& o, const Hit& h, Vec& emission, double& gloss) const;
    Vec Goods(const Object& o, double u, double v, double height) const;
    Vec Showcase(const Object& o, double u, double v, double height) const;
    double AmbientAt(Vec p, Vec n) const;
    Vec Shade(const Hit& h, Vec dir, int depth, std::uint32_t sample) const;
};

// Finds where a ray from outside enters one solid and fills in all of `h` but the object index,
// which Intersect adds. `dir` must have unit length, which the sphere's equation relies on.
bool Scene::IntersectOne(const Object& o, Vec org, Vec dir, Hit& h) {
    constexpr double kEps = 1e-6;
    switch (o.shape) {
        case Shape::Box: {
            // The ray is inside the box where it is between all three pairs of planes at once:
            // from the latest entry, tmin, to the earliest exit, tmax. The pair entered last gives
            // the face. From z = -2.6 straight along +z, the back wall at z = 18..19 gives tmin =
            // 20.6 and face 4, whose normal points back along -z.
            double tmin = -1e30, tmax = 1e30;
            int faceIn = 0;
            const double os[3] = {org.x, org.y, org.z};
            const double ds[3] = {dir.x, dir.y, dir.z};
            const double los[3] = {o.lo.x, o.lo.y, o.lo.z};
            const double his[3] = {o.hi.x, o.hi.y, o.hi.z};
            for (int a = 0; a < 3; ++a) {
                // A ray parallel to this pair of planes would divide by about zero. It misses
                // unless it already runs between them, and then the pair sets no limit.
                if (std::fabs(ds[a]) < 1e-12) {
                    if (os[a] < los[a] || os[a] > his[a])
                        return false;
                    continue;
                }
                double t1 = (los[a] - os[a]) / ds[a];
                double t2 = (his[a] - os[a]) / ds[a];
                // Axis a has its low side as face 2a and its high side as 2a + 1. A ray running in
                // the negative direction meets the high side first, so the faces are swapped along
                // with the distances.
                int f1 = a * 2, f2 = a * 2 + 1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    std::swap(f1, f2);
                }
                if (t1 > tmin) {
                    tmin = t1;
                    faceIn = f1;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax)
                    return false;
            }
            // Boxes behind the origin end here as well, since their entry distance is negative.
            if (tmin < kEps)
                return false;  // rays start outside every solid
            h.t = tmin;
            h.face = faceIn;
            h.point = org + dir * tmin;
            h.normal = {0, 0, 0};
            // Undoes the face numbering: odd faces look along the positive axis, and face / 2 is
            // the axis.
            double sign = (faceIn % 2) ? 1.0 : -1.0;
            if (faceIn / 2 == 0)
                h.normal.x = sign;
            if (faceIn / 2 == 1)
                h.normal.y = sign;
            if (faceIn / 2 == 2)
                h.normal.z = sign;
            return true;
        }
        case Shape::Sphere: {
            // With a unit direction the quadratic's leading factor is 1 and drops out. Aimed at
            // the centre of a lamp of radius 0.24 from 5 away, b = -5 and the discriminant is
            // 0.0576, so t = 5 - 0.24 = 4.76. The near root alone is used: from inside the sphere
            // it is negative and counts as a miss.
            Vec oc = org - o.lo;
            double r = o.hi.x;
            double b = Dot(oc, dir);
            double c = Dot(oc, oc) - r * r;
            double disc = b * b - c;
            if (disc < 0)
                return false;
            double t = -b - std::sqrt(disc);
            if (t < kEps)
                return false;
            h.t = t;
            h.point = org + dir * t;
            h.normal = (h.point - o.lo) * (1.0 / r);
            h.face = 6;
            return true;
        }
        case Shape::Cylinder: {
            double r = o.hi.x;
            // The side is a circle in the x-z plane, so y is left out. The flattened direction is
            // shorter than 1, hence the factor `a` that the sphere does without; it is near zero
            // for a vertical ray, which can meet the caps alone.
            double ox = org.x - o.lo.x, oz = org.z - o.lo.z;
            double a = dir.x * dir.x + dir.z * dir.z;
            double best = 1e30;
            Vec normal;
            if (a > 1e-12) {
                double b = ox * dir.x + oz * dir.z;
                double c = ox * ox + oz * oz - r * r;
                double disc = b * b - a * c;
                if (disc >= 0) {
                    double t = (-b - std::sqrt(disc)) / a;
                    double y = org.y + dir.y * t;
                    // The equation describes an endless tube; a hit above or below the ends is
                    // thrown away and left to the caps.
                    if (t > kEps && y >= o.lo.y && y <= o.hi.y) {
                        best = t;
                        normal = Normalized({ox + dir.x * t, 0, oz + dir.z * t});
                    }
                }
            }
            if (std::fabs(dir.y) > 1e-12) {
                // A cap counts where the ray crosses its plane within the radius and nearer than
                // what was found so far, so the order of the two caps does not matter.
                for (double capY : {o.lo.y, o.hi.y}) {
                    double t = (capY - org.y) / dir.y;
                    double px = ox + dir.x * t, pz = oz + dir.z * t;
                    if (t > kEps && t < best && px * px + pz * pz <= r * r) {
                        best = t;
                        normal = {0, capY == o.hi.y ? 1.0 : -1.0, 0};
                    }
                }
            }
            if (best >= 1e30)
                return false;
            h.t = best;
            h.point = org + dir * best;
            h.normal = normal;
            // Caps get 6 too. Albedo compares faces with box numbers, and 6 keeps curved solids
            // out of those cases.
            h.face = 6;
            return true;
        }
    }
    return false;
}

// Railing panels: a top and a bottom rail with thin balusters between them.
bool Scene::RailingSolid(const Object& o, Vec p) {
    // v is the height as a fraction, 0 at the foot and 1 at the top. u follows the longer side, so
    // one pattern serves railings along x and along z.
    double v = (p.y - o.lo.y) / (o.hi.y - o.lo.y);
    double u = (o.hi.x - o.lo.x) > (o.hi.z - o.lo.z) ? p.x : p.z;
    if (v < 0.12)
        return true;  // plinth
    if (v > 0.17 && v < 0.22)
        return true;  // lower rail
    if (v > 0.78 && v < 0.83)
        return true;  // upper rail
    // Balusters repeat each 0.18 units and fill 0.36 of that, about 0.065, which leaves gaps of
    // about 0.115.
    double f = Fract(u / 0.18);
    return f < 0.36;
}

// `posts` are positions along the railing, where the columns below stand.
void Scene::AddRailing(Vec lo, Vec hi, std::initializer_list<double> posts) {
    Box(lo, hi, Material::Railing, Rgb(226, 212, 170));
    // A wooden handrail on top, and a newel post over each column.
    bool alongX = (hi.x - lo.x) > (hi.z - lo.z);
    // The handrail starts where the panel ends, is 0.1 high and sticks out 0.06 on both sides of
    // the thin panel.
    Vec rlo = lo, rhi = hi;
    rlo.y = hi.y;
    rhi.y = hi.y + 0.1;
    (alongX ? rlo.z : rlo.x) -= 0.06;
    (alongX ? rhi.z : rhi.x) += 0.06;
    Box(rlo, rhi, Material::Wood, Rgb(96, 48, 24));
    for (double at : posts) {
        // A post borrows the handrail's thickness, then reaches from the panel's foot to 0.04
        // above the handrail and 0.07 to either side of its position.
        Vec plo = rlo, phi = rhi;
        plo.y = lo.y;
        phi.y = hi.y + 0.14;
        (alongX ? plo.x : plo.z) = at - 0.07;
        (alongX ? phi.x : phi.z) = at + 0.07;
        Box(plo, phi, Material::Wood, Rgb(110, 56, 28));
    }
}

// Builds a figure from eleven cylinders and spheres, measured for a height of 1.75 and scaled by
// s. The child of 1.2 has s = 0.686, which puts the centre of the head at 1.62 * s = 1.11. Build
// adds the shoppers last, so changing them leaves the ids of the shelves, and so their goods, as
// they were.
void Scene::AddShopper(double x, double z, double floorY, Vec coat, Vec trousers, double height,
                       int hair) {
    double s = height / 1.75;
    // For a cylinder the second triple is radius, top and an unused zero, not a corner.
    Add(Shape::Cylinder, {x - 0.09 * s, floorY, z}, {0.075 * s, floorY + 0.85 * s, 0},
        Material::Plain, trousers);
    Add(Shape::Cylinder, {x + 0.09 * s, floorY, z}, {0.075 * s, floorY + 0.85 * s, 0},
        Material::Plain, trousers);
    Add(Shape::Cylinder, {x, floorY + 0.8 * s, z}, {0.21 * s, floorY + 1.45 * s, 0},
        Material::Plain, coat);
    Add(Shape::Sphere, {x, floorY + 1.43 * s, z}, {0.205 * s, 0, 0}, Material::Plain, coat);
    for (double side : {-1.0, 1.0}) {
        double ax = x + side * 0.25 * s;
        Add(Shape::Cylinder, {ax, floorY + 0.86 * s, z}, {0.058 * s, floorY + 1.42 * s, 0},
            Material::Plain, coat * 0.85);
        Add(Shape::Sphere, {ax, floorY + 0.84 * s, z}, {0.06 * s, 0, 0}, Material::Plain,
            Rgb(224, 172, 138));
    }
    Add(Shape::Cylinder, {x, floorY, z - 0.03}, {0.2 * s, floorY + 0.05, 0}, Material::Plain,
        Rgb(30, 26, 24));
    Add(Shape::Sphere, {x, floorY + 1.62 * s, z}, {0.12 * s, 0, 0}, Material::Plain,
        Rgb(224, 172, 138));
    // 0 and 1 choose the two browns, and other values the dark grey.
    Vec hairColour = hair == 0 ? Rgb(60, 40, 25) : hair == 1 ? Rgb(150, 110, 60) : Rgb(40, 40, 45);
    // Nearly as large as the head, but a little higher and further from the camera, so the hair
    // covers the crown and leaves the face showing.
    Add(Shape::Sphere, {x, floorY + 1.67 * s, z + 0.015}, {0.118 * s, 0, 0}, Material::Plain,
        hairColour);
}

// The hall: x across (-7..7), y up (0..7), z away from the camera (0..18).
// The gallery floor is at y = 3.5 and runs along the back and both sides.
void Scene::Build() {
    const Vec cream = Rgb(226, 214, 186);
    const Vec darkWood = Rgb(92, 52, 28);
    // The underside and top of the gallery slab. AmbientAt and the Fascia branch of Albedo repeat
    // these heights as plain numbers, so a change here has to be carried over to them.
    const double gallery = 3.2, galleryTop = 3.5;

    // Shell.
    Box({-40, -1, -40}, {40, 0, 40}, Material::Floor, Rgb(200, 190, 170));
    // The walls are thick boxes, because IntersectOne reports where a ray enters a solid and not
    // where it leaves. They start at z = -4 so that they also flank the camera, which stands at z
    // = -2.6.
    Box({-8, 0, 18}, {8, 7.4, 19}, Material::Wall, cream);
    Box({-8, 0, -4}, {-7, 7.4, 19}, Material::Wall, cream);
    Box({7, 0, -4}, {8, 7.4, 19}, Material::Wall, cream);
    // Ceiling over the gallery, and the glass roof over the hall between.
    Box({-8, 7, 13}, {8, 7.4, 19}, Material::Ceiling, Rgb(235, 232, 222));
    Box({-8, 7, -4}, {-4.8, 7.4, 13}, Material::Ceiling, Rgb(235, 232, 222));
    Box({4.8, 7, -4}, {8, 7.4, 13}, Material::Ceiling, Rgb(235, 232, 222));
    // Casts no shadow, so it cannot block light from the lamps or the sky. Shade tests the same
    // opening with its own numbers (x within 4.8, z below 13, y = 7.2), so the two must agree.
    Box({-4.8, 7.2, -4}, {4.8, 7.5, 13}, Material::Skylight, Rgb(255, 255, 255), 0, false);

    // Gallery slabs with their fascia.
    Box({-7, gallery, 13}, {7, galleryTop, 18}, Material::Fascia, cream);
    Box({-7, gallery, -4}, {-5, galleryTop, 13}, Material::Fascia, cream);
    Box({5, gallery, -4}, {7, galleryTop, 13}, Material::Fascia, cream);
    // Railings along the gallery edges.
    AddRailing({-5, galleryTop, 13}, {5, galleryTop + 0.95, 13.03}, {-5.0, -1.8, 1.8, 5.0});
    AddRailing({-5.03, galleryTop, -4}, {-5, galleryTop + 0.95, 13}, {1.5, 7.0, 13.0});
    AddRailing({5, galleryTop, -4}, {5.03, galleryTop + 0.95, 13}, {1.5, 7.0, 13.0});

    // Columns carrying the gallery.
    for (double z : {1.5, 7.0, 13.0}) {
        for (double x : {-5.0, 5.0}) {
            Add(Shape::Cylinder, {x, 0, z}, {0.24, gallery, 0}, Material::Plain,
                Rgb(214, 200, 170));
            Add(Shape::Cylinder, {x, gallery - 0.25, z}, {0.32, gallery, 0}, Material::Plain,
                Rgb(190, 160, 110));
            Add(Shape::Cylinder, {x, 0, z}, {0.3, 0.18, 0}, Material::Plain, Rgb(120, 90, 70));
        }
    }
    for (double x : {-1.8, 1.8}) {
        Add(Shape::Cylinder, {x, 0, 13.2}, {0.2, gallery, 0}, Material::Plain, Rgb(214, 200, 170));
        Add(Shape::Cylinder, {x, gallery - 0.25, 13.2}, {0.28, gallery, 0}, Material::Plain,
            Rgb(190, 160, 110));
    }

    // Ground floor wall shelving, under the gallery.
    Box({-7, 0, 0}, {-6.45, 2.7, 18}, Material::Shelf, darkWood, kPlusX);
    // The last argument names the sides that carry goods, here the one facing the hall; the other
    // sides show bare wood.
    Box({6.45, 0, 0}, {7, 2.7, 18}, Material::Shelf, darkWood, kMinusX);
    Box({-7, 0, 17.45}, {7, 2.7, 18}, Material::Shelf, darkWood, kMinusZ);
    // Upper floor shelving, behind the railing.
    Box({-7, galleryTop, 17.5}, {7, 6.2, 18}, Material::Shelf, darkWood, kMinusZ);
    Box({-7, galleryTop, -4}, {-6.5, 6.2, 17.5}, Material::Shelf, darkWood, kPlusX);
    Box({6.5, galleryTop, -4}, {7, 6.2, 17.5}, Material::Shelf, darkWood, kMinusX);
    // A low gondola on each side of the gallery floor at the back.
    Box({-4.0, galleryTop, 15.2}, {4.0, galleryTop + 1.3, 15.7}, Material::Shelf, darkWood,
        kMinusZ);

    // Counters along the sides, with glass showcases facing the aisle.
    Box({-5.2, 0, 2.5}, {-4.5, 1.0, 11.5}, Material::Counter, Rgb(130, 76, 40), kPlusX | kMinusZ);
    Box({4.5, 0, 2.5}, {5.2, 1.0, 11.5}, Material::Counter, Rgb(130, 76, 40), kMinusX | kMinusZ);
    // The cross counter at the back with its till.
    Box({-2.6, 0, 11.2}, {2.6, 1.0, 11.9}, Material::Counter, Rgb(130, 76, 40), kMinusZ);
    // A till is a low box for the keys with a taller one for the display. Albedo tells them apart
    // by whether the top is below or above y = 1.4, so the tops at 1.22 and 1.42 must stay on
    // their own sides of it.
    Box({0.6, 1.0, 11.45}, {1.1, 1.22, 11.8}, Material::Till, Rgb(60, 60, 66));
    Box({0.65, 1.22, 11.6}, {1.05, 1.42, 11.7}, Material::Till, Rgb(40, 40, 48));

    // Two gondolas in the hall.
    Box({-3.0, 0, 4.0}, {-2.2, 1.6, 9.0}, Material::Shelf, Rgb(180, 180, 176),
        kPlusX | kMinusX | kMinusZ);
    Box({2.2, 0, 4.0}, {3.0, 1.6, 9.0}, Material::Shelf, Rgb(180, 180, 176),
        kPlusX | kMinusX | kMinusZ);

    // The till counter in front, to the right.
    Box({0.9, 0, 1.6}, {3.2, 1.0, 2.3}, Material::Counter, Rgb(130, 76, 40), kMinusZ);
    Box({1.5, 1.0, 1.8}, {2.0, 1.2, 2.15}, Material::Till, Rgb(70, 70, 76));
    Box({1.6, 1.2, 2.0}, {1.9, 1.42, 2.08}, Material::Till, Rgb(44, 44, 52));
    Box({2.35, 1.0, 1.7}, {2.75, 1.02, 2.1}, Material::Plain, Rgb(230, 230, 225));

    // A sign over the cross counter, hung from the gallery.
    Box({-1.5, 2.35, 12.95}, {1.5, 2.95, 13.0}, Material::Sign, Rgb(150, 20, 24));

    // Pendant lamps over the hall.
    for (double z : {4.5, 9.5}) {
        // Two rows of three make the six pendants. This loop has to come before the other lights,
        // because Shade recognises the pendants by their index. Neither the sphere nor its cord
        // casts a shadow, as they would stand in the way of their own lamp.
        for (double x : {-2.5, 0.0, 2.5}) {
            Add(Shape::Sphere, {x, 5.3, z}, {0.24, 0, 0}, Material::Lamp, Rgb(255, 244, 214), 0,
                false);
            Add(Shape::Cylinder, {x, 5.5, z}, {0.015, 7.2, 0}, Material::Plain, Rgb(40, 40, 40), 0,
                false);
            lights_.push_back({{x, 5.3, z}, Vec{1.0, 0.9, 0.72} * 4.0});
        }
    }
    // Down-lights under the gallery.
    for (double z : {1.5, 5.0, 9.0, 12.5}) {
        // From here on the lights have no visible lamp and get no shadow rays; they brighten the
        // parts that the gallery cuts off from the roof.
        lights_.push_back({{-6.0, 3.0, z}, Vec{1.0, 0.92, 0.78} * 1.6});
        lights_.push_back({{6.0, 3.0, z}, Vec{1.0, 0.92, 0.78} * 1.6});
    }
    for (double x : {-4.5, -1.5, 1.5, 4.5}) {
        lights_.push_back({{x, 3.0, 15.5}, Vec{1.0, 0.92, 0.78} * 1.6});
    }
    for (double x : {-5.5, 0.0, 5.5}) {
        lights_.push_back({{x, 6.0, 15.0}, Vec{1.0, 0.95, 0.85} * 1.6});
    }

    // Shoppers.
    AddShopper(-1.2, 6.0, 0, Rgb(40, 60, 120), Rgb(40, 40, 44), 1.75, 0);
    AddShopper(-0.55, 6.3, 0, Rgb(170, 40, 40), Rgb(60, 50, 50), 1.62, 1);
    AddShopper(1.3, 9.7, 0, Rgb(80, 110, 70), Rgb(50, 45, 40), 1.8, 2);
    AddShopper(-3.9, 10.5, 0, Rgb(110, 90, 60), Rgb(40, 40, 40), 1.7, 0);
    AddShopper(3.9, 5.0, 0, Rgb(200, 190, 170), Rgb(40, 40, 60), 1.65, 1);
    AddShopper(-5.8, 6.0, 0, Rgb(90, 30, 70), Rgb(30, 30, 30), 1.6, 2);      // behind the counter
    AddShopper(0.4, 12.4, 0, Rgb(235, 235, 230), Rgb(50, 50, 50), 1.65, 0);  // at the till
    AddShopper(2.0, 14.6, galleryTop, Rgb(60, 90, 140), Rgb(40, 40, 40), 1.7, 1);
    AddShopper(-3.0, 14.4, galleryTop, Rgb(150, 60, 50), Rgb(40, 40, 40), 1.6, 2);
    AddShopper(-6.0, 5.0, galleryTop, Rgb(70, 70, 90), Rgb(40, 40, 40), 1.7, 0);
    AddShopper(2.3, 2.75, 0, Rgb(236, 236, 240), Rgb(50, 50, 50), 1.6, 1);  // the cashier
    AddShopper(-1.7, 2.4, 0, Rgb(120, 40, 50), Rgb(40, 40, 50), 1.72, 2);
    AddShopper(-1.25, 2.55, 0, Rgb(60, 80, 60), Rgb(50, 45, 40), 1.2, 1);  // a child
}

// The goods on one face of a shelf unit. u runs along the face, v up from its foot.
Vec Scene::Goods(const Object& o, double u, double v, double height) const {
    const Vec upright = Rgb(168, 168, 160);
    const Vec back = Rgb(52, 40, 30);
    const double plinth = 0.16;
    if (v < plinth)
        return o.colour * 0.8;
    if (v > height - 0.06)
        return o.colour;  // the unit's top edge
    const double bay = 1.0;
    // The face is divided into bays one unit wide, each opening with an upright 0.045 wide.
    // `local` below is then the position within the remaining 0.955.
    double bayPos = Fract(u / bay) * bay;
    if (bayPos < 0.045)
        return upright;
    // The offset keeps the bay number positive where u is negative: u = -0.3 floors to -1 and
    // becomes 999.
    int bayIndex = int(std::floor(u / bay)) + 1000;

    const double rowHeight = 0.42;
    double rv = v - plinth;
    // Example: v = 1.2 is 1.04 above the plinth, which is row 2 with 0.2 left over; less the board
    // that makes h = 0.165 / 0.385, about 0.43.
    int row = int(rv / rowHeight);
    double inRow = rv - row * rowHeight;
    if (inRow < 0.035)
        return Rgb(196, 192, 182) * (inRow < 0.012 ? 0.7 : 1.0);  // shelf board
    double h = (inRow - 0.035) / (rowHeight - 0.035);  // 0 at the shelf, 1 under the next one
    double shade = 0.55 + 0.45 * (1 - Smooth(0.55, 1.0, h));  // the shelf above shades the top

    // One key per unit, bay and row, so that a stretch of shelf holds a single kind of goods in
    // one set of colours. Since nothing else feeds it, each ray that lands there sees the same
    // packets.
    std::uint32_t key = Hash(std::uint32_t(o.id), std::uint32_t(bayIndex), std::uint32_t(row));
    int kind = int(key % 5);
    double local = bayPos - 0.045;
    double usable = bay - 0.045;

    // Palettes of packaging colours.
    static const std::array<Vec, 12> packs = {
        Rgb(200, 40, 36),   Rgb(236, 196, 40), Rgb(40, 90, 170),  Rgb(40, 140, 70),
        Rgb(240, 240, 232), Rgb(230, 120, 30), Rgb(120, 50, 130), Rgb(30, 150, 170),
        Rgb(170, 30, 60),   Rgb(90, 170, 220), Rgb(150, 110, 60), Rgb(220, 90, 120)};
    std::size_t mainIndex = (key >> 4) % packs.size(), bandIndex = (key >> 9) % packs.size();
    Vec main = packs[mainIndex];
    // When both picks fall on the same colour the band turns white, or it would vanish into the
    // pack.
    Vec band = bandIndex == mainIndex ? Rgb(255, 255, 255) : packs[bandIndex];

    switch (kind) {
        case 0:
        case 1: {  // boxes
            double w = 0.14 + 0.1 * ((key >> 13) % 3);
            // The nominal width is 0.14, 0.24 or 0.34; it is then stretched so that a whole number
            // of boxes fills the bay. At 0.24, 0.955 holds three, each about 0.318 wide.
            int n = std::max(1, int(usable / w));
            w = usable / n;
            double f = Fract(local / w) * w;
            double boxH = 0.62 + 0.3 * Hash01(key, 3);
            // The slit between two boxes and the space above them show the dark back of the shelf.
            if (f < 0.012 || h > boxH)
                return back * shade;
            double side = f < 0.04 ? 0.75 : 1.0;
            double by = h / boxH;
            Vec c = (by > 0.45 && by < 0.7) ? band : main;
            if (by > 0.92)
                c = c * 1.15;
            if (std::fabs(Fract(local / w) - 0.5) < 0.12 && by > 0.5 && by < 0.65)
                c = main * 0.5;
            return c * (side * shade);
        }
        case 2: {  // bottles
            double w = 0.09;
            int n = int(usable / w);
            w = usable / n;
            double f = Fract(local / w);
            double x = std::fabs(f - 0.5) * 2;  // 0 centre .. 1 edge
            double bodyTop = 0.52, neckTop = 0.86;
            // The bottle's outline as a half-width at height h: a body of 0.78, a shoulder
            // narrowing to 0.28 over the next 0.12, then the neck. Above the cap it is 0, so the
            // back shows.
            double radius = h < bodyTop          ? 0.78
                            : h < bodyTop + 0.12 ? 0.78 - (h - bodyTop) / 0.12 * 0.5
                            : h < neckTop        ? 0.28
                                                 : 0.0;
            if (h < neckTop + 0.05 && h >= neckTop)
                radius = 0.32;  // cap
            if (x > radius)
                return back * shade;
            static const std::array<Vec, 4> glass = {Rgb(30, 100, 40), Rgb(110, 60, 20),
                                                     Rgb(150, 190, 200), Rgb(120, 20, 30)};
            Vec c = glass[(key >> 5) % glass.size()];
            if (h >= neckTop)
                c = Rgb(210, 180, 60);
            if (h > 0.18 && h < 0.4)
                c = band;  // label
            // Fakes a round body on a flat face: the root is how squarely a cylinder would face
            // the viewer at x, so brightness falls from 1 in the middle towards 0.55 at the edge.
            // The max keeps a rounding error from reaching the root as a negative number.
            double cyl = 0.55 + 0.45 * std::sqrt(std::max(0.0, 1 - x * x));
            double highlight = (f > 0.3 && f < 0.38 && h < neckTop) ? 0.6 : 0.0;
            return c * (cyl * shade) + Vec{1, 1, 1} * (highlight * shade * 0.5);
        }
        case 3: {  // cans, stacked two high
            double w = 0.085;
            int n = int(usable / w);
            w = usable / n;
            double f = Fract(local / w);
            double x = std::fabs(f - 0.5) * 2;
            if (x > 0.9 || h > 0.84)
                return back * shade;
            // Each can is 0.42 of the row high, so the two layers end at the 0.84 tested above;
            // `layer` runs from 0 to 1 within one can.
            double layer = Fract(h / 0.42);
            double cyl = 0.5 + 0.5 * std::sqrt(std::max(0.0, 1 - x * x));
            if (layer < 0.06 || layer > 0.94)
                return Rgb(200, 200, 205) * (cyl * shade);
            Vec c = (layer > 0.35 && layer < 0.6) ? band : main;
            return c * (cyl * shade);
        }
        default: {  // jars with lids
            double w = 0.13;
            int n = int(usable / w);
            w = usable / n;
            double f = Fract(local / w);
            double x = std::fabs(f - 0.5) * 2;
            if (x > 0.86 || h > 0.58)
                return back * shade;
            double cyl = 0.55 + 0.45 * std::sqrt(std::max(0.0, 1 - x * x));
            if (h > 0.5)
                return Rgb(200, 170, 50) * (cyl * shade);
            Vec c = h > 0.15 && h < 0.35 ? Rgb(240, 236, 220) : main * 0.8;
            return c * (cyl * shade);
        }
    }
}

// The glass front of a counter: a wooden frame round a lit showcase of small goods.
Vec Scene::Showcase(const Object& o, double u, double v, double height) const {
    const Vec wood = o.colour;
    if (v < 0.15)
        return wood * 0.55;
    if (v > height - 0.08)
        return wood * 1.1;
    if (v < 0.22 || v > height - 0.14)
        return wood;
    double panel = Fract(u / 1.5);
    if (panel < 0.03)
        return wood * 0.9;
    // Maps the glass between the frame strips to 0..1; 0.36 is the 0.22 below plus the 0.14 above.
    // On a counter 1.0 high, v = 0.54 gives 0.5.
    double inner = (v - 0.22) / (height - 0.36);
    // Goods on two glass shelves inside, seen through the glass.
    Vec c = Rgb(70, 80, 90);
    double shelfV = Fract(inner * 2);
    int row = int(inner * 2);
    // Slots are 0.18 wide along the counter, and the offset of 5000 keeps their numbers positive
    // for negative u.
    int item = int(std::floor(u / 0.18));
    std::uint32_t key = Hash(std::uint32_t(o.id), std::uint32_t(item + 5000), std::uint32_t(row));
    double within = Fract(u / 0.18);
    // An item fills the middle 70 percent of its slot and the lower 60 percent of its shelf. A key
    // divisible by four leaves the slot empty, for a less regular display.
    if (shelfV < 0.6 && within > 0.15 && within < 0.85 && (key % 4) != 0) {
        static const std::array<Vec, 6> small = {Rgb(200, 60, 60),  Rgb(230, 200, 80),
                                                 Rgb(80, 120, 190), Rgb(230, 230, 220),
                                                 Rgb(60, 150, 100), Rgb(180, 100, 160)};
        c = small[(key >> 3) % small.size()];
    }
    if (shelfV > 0.92)
        c = Rgb(200, 210, 210);
    // A sheen across the glass.
    double sheen = std::exp(-std::pow((inner - 0.7 + 0.1 * std::sin(u * 0.7)) / 0.08, 2));
    // The glass dims what is behind it to three quarters, and the sheen is added on top, so it
    // shows over dark and bright goods alike.
    return c * 0.75 + Vec{0.5, 0.55, 0.6} * (0.35 * sheen);
}

// Returns how much light the surface reflects and, through the two references, what it emits and
// how mirror-like it is. Both are reset first, so a branch sets them just where it needs them.
Vec Scene::Albedo(const Object& o, const Hit& h, Vec& emission, double& gloss) const {
    Vec p = h.point;
    emission = {0, 0, 0};
    gloss = 0;
    switch (o.material) {
        case Material::Plain:
        case Material::Railing:
            return o.colour;
        case Material::Wood: {
            // The noise changes far faster with height than along the wood, which draws it out
            // into thin horizontal streaks.
            double grain = Noise(p.x * 3 + p.z * 3, p.y * 40);
            return o.colour * (0.85 + 0.3 * grain);
        }
        case Material::Floor: {
            // Large stone tiles in two tones with thin joints.
            double tu = p.x / 0.9, tv = p.z / 0.9;
            int iu = int(std::floor(tu)), iv = int(std::floor(tv));
            double fu = Fract(tu), fv = Fract(tv);
            bool joint = fu < 0.025 || fv < 0.025;
            Vec a = Rgb(214, 200, 172), b = Rgb(150, 96, 74);
            // The parity of the two tile numbers gives the chequerboard. It holds for negative
            // numbers too: tiles -1 and 0 add up to -1, whose lowest bit is set.
            Vec c = ((iu + iv) & 1) ? a : b;
            double marble = Noise(p.x * 2.5, p.z * 2.5) * 0.6 + Noise(p.x * 9, p.z * 9) * 0.4;
            c = c * (0.88 + 0.24 * marble);
            gloss = 0.22;
            if (joint) {
                c = Rgb(110, 100, 90);
                gloss = 0.05;
            }
            return c;
        }
        case Material::Wall: {
            if (p.y > 6.2 && p.y < 6.45)
                return Rgb(190, 160, 100);  // cornice
            return o.colour * (0.95 + 0.05 * Noise(p.x * 2 + p.z * 2, p.y * 2));
        }
        case Material::Ceiling: {
            double cu = Fract(p.x / 1.2), cv = Fract(p.z / 1.2);
            if (h.face == 2 && (cu < 0.04 || cv < 0.04))
                return o.colour * 0.8;
            return o.colour;
        }
        case Material::Skylight: {
            double cu = Fract(p.x / 1.2), cv = Fract(p.z / 1.0);
            if (cu < 0.06 || cv < 0.07)
                return Rgb(90, 90, 96);  // glazing bars
            double sky = 0.9 + 0.1 * Noise(p.x * 0.5, p.z * 0.5);
            // The panes shine by themselves and return black as their surface colour, so the light
            // gathered in Shade adds nothing to them. The glazing bars above keep zero emission
            // and are lit like other surfaces.
            emission = Vec{0.72, 0.82, 1.0} * (1.05 * sky);
            return {0, 0, 0};
        }
        case Material::Lamp: {
            // The glow is 4 on the upper part and sinks to 2 where the surface faces down, which
            // gives the ball some shape from below.
            emission = Vec{1.0, 0.92, 0.74} * (4.0 - 2.0 * Smooth(-0.2, 0.3, -h.normal.y));
            return {0, 0, 0};
        }
        case Material::Fascia: {
            // Front edges: a cream band with a red stripe and gilded lines.
            if (h.face != 2 && h.face != 3) {
                // 0 at the slab's underside and 1 at its top, from the slab's height of 3.2 and
                // thickness of 0.3 in Build.
                double fy = (p.y - 3.2) / 0.3;
                if (fy > 0.3 && fy < 0.7)
                    return Rgb(150, 30, 30);
                if ((fy > 0.2 && fy < 0.27) || (fy > 0.73 && fy < 0.8))
                    return Rgb(210, 170, 60);
                return o.colour;
            }
            if (h.face == 2) {  // underside with round down-light openings
                return o.colour * 0.9;
            }
            return Rgb(170, 120, 90);  // parquet upstairs
        }
        case Material::Shelf: {
            unsigned bit = 1u << h.face;
            double height = o.hi.y - o.lo.y;
            double v = p.y - o.lo.y;
            if (h.face < 6 && (o.faces & bit)) {
                // The goods are laid out along the world coordinate that runs with the face.
                double u = (h.face < 2) ? p.z : p.x;
                // The narrow end of a gondola counts from its own edge instead. For a width of
                // 0.8, u runs from 0.1 to 0.9, which stays in one bay and clear of its upright.
                if (h.face == 4 && o.hi.x - o.lo.x < 1.5)
                    u = p.x - o.lo.x + 0.1;
                return Goods(o, u, v, height);
            }
            return o.colour;
        }
        case Material::Counter: {
            unsigned bit = 1u << h.face;
            double height = o.hi.y - o.lo.y;
            double v = p.y - o.lo.y;
            if (h.face == 3) {  // glass top with a wooden rim
                // Distance to the nearest edge of the top. The gloss is set before the rim is told
                // apart, so rim and glass both reflect.
                double inset = std::min({p.x - o.lo.x, o.hi.x - p.x, p.z - o.lo.z, o.hi.z - p.z});
                gloss = 0.35;
                if (inset < 0.06)
                    return o.colour * 1.15;
                return Rgb(110, 120, 125);
            }
            if (h.face < 6 && (o.faces & bit)) {
                double u = (h.face < 2) ? p.z : p.x;
                return Showcase(o, u, v, height);
            }
            return o.colour * 0.8;
        }
        case Material::Till: {
            // The display is on the side facing the camera, with a margin of 0.03 above and below.
            if (h.face == 4 && o.hi.y > 1.4 && p.y > o.lo.y + 0.03 && p.y < o.hi.y - 0.03) {
                emission = Vec{0.2, 0.6, 0.3} * 0.6;  // lit display
                return Rgb(20, 40, 30);
            }
            if (h.face == 3 && o.hi.y < 1.4) {  // keys
                double kx = Fract(p.x / 0.06), kz = Fract(p.z / 0.06);
                if (kx > 0.2 && kz > 0.2)
                    return Rgb(200, 200, 196);
            }
            return o.colour;
        }
        case Material::Sign: {
            // Gilt letters on red, blocky at this size.
            double su = (p.x - o.lo.x) / (o.hi.x - o.lo.x);
            double sv = (p.y - o.lo.y) / (o.hi.y - o.lo.y);
            if (su < 0.03 || su > 0.97 || sv < 0.08 || sv > 0.92)
                return Rgb(210, 170, 60);
            // The sign is nine cells wide. Cells 1 to 7 carry a letter and the outer two stay
            // blank.
            int letter = int(su * 9);
            double lu = Fract(su * 9);
            if (sv > 0.28 && sv < 0.72 && lu > 0.2 && lu < 0.8 && letter > 0 && letter < 8) {
                // Each letter has a left stem, and four bits of the hash decide on a right stem
                // and on a top, a middle and a bottom bar.
                std::uint32_t k = Hash(std::uint32_t(letter), 77);
                bool stem = lu < 0.38 || (k & 1 ? lu > 0.62 : false);
                bool bar = (k & 2 ? sv > 0.62 : false) ||
                           (k & 4 ? std::fabs(sv - 0.5) < 0.06 : false) ||
                           (k & 8 ? sv < 0.38 : false);
                if (stem || bar)
                    return Rgb(236, 200, 90);
            }
            return o.colour;
        }
    }
    return o.colour;
}

// Light that does not come from a lamp: from the glass roof into the hall, much less under
// the gallery and upstairs near the walls.
double Scene::AmbientAt(Vec p, Vec n) const {
    // An upward surface gets 0.30 in the open hall, 0.17 under the gallery and 0.24 upstairs; one
    // facing down gets half of that through `hemi`. The two height tests exclude each other, so
    // the deductions do not add up.
    double underGallery = (p.y < 3.2 && (p.z > 13 || std::fabs(p.x) > 5)) ? 1.0 : 0.0;
    double upper = p.y > 3.45 ? 1.0 : 0.0;
    double base = 0.30 - 0.13 * underGallery - 0.06 * upper;
    double hemi = 0.75 + 0.25 * n.y;
    return base * hemi;
}

// Sums ambient light, daylight and lamps, multiplies the sum by the surface colour and adds the
// surface's own glow. A reflection is mixed in last, for glossy surfaces seen directly.
Vec Scene::Shade(const Hit& h, Vec dir, int depth, std::uint32_t sample) const {
    const Object& o = objects_[h.object];
    Vec emission;
    double gloss = 0;
    Vec albedo = Albedo(o, h, emission, gloss);
    Vec n = h.normal;
    // Lifted slightly off the surface, so that rounding does not start the next ray inside the
    // solid or let the surface shadow itself.
    Vec p = h.point + n * 1e-4;

    Vec light = Vec{1.0, 0.98, 0.95} * AmbientAt(h.point, n);
    // Daylight through the glass roof, from a cone about a tilted downward direction.
    {
        // Each sample tilts the direction a little differently, and averaging a pixel's sixteen
        // samples turns the hard shadow edge into a soft one.
        double jx = Hash01(sample, 11) - 0.5, jz = Hash01(sample, 13) - 0.5;
        Vec sun = Normalized({-0.35 + 0.5 * jx, 1.0, -0.25 + 0.5 * jz});
        double ndl = Dot(n, sun);
        if (ndl > 0) {
            // Only light that comes in through the roof opening counts.
            double t = (7.2 - p.y) / sun.y;
            Vec roof = p + sun * t;
            // The ray is followed up to the height of the glass. If it arrives outside the
            // opening, no daylight comes this way; otherwise the distance to the glass limits the
            // search for blockers.
            if (std::fabs(roof.x) < 4.8 && roof.z < 13) {
                Hit blocker;
                if (!Intersect(p, sun, blocker, true, t)) {
                    light = light + Vec{0.95, 0.97, 1.0} * (0.9 * ndl);
                }
            }
        }
    }
    for (int i = 0; i < int(lights_.size()); ++i) {
        const Light& l = lights_[i];
        // Moves the light by up to 0.2 in x and z, so that a point casts soft shadows like a small
        // panel. The light's index goes into the hash so that the lights do not all shift
        // together.
        Vec jitter{(Hash01(sample, 17, i) - 0.5) * 0.4, 0, (Hash01(sample, 19, i) - 0.5) * 0.4};
        Vec toLight = (l.position + jitter) - p;
        double d2 = Dot(toLight, toLight);
        double d = std::sqrt(d2);
        Vec ldir = toLight * (1.0 / d);
        double ndl = Dot(n, ldir);
        if (ndl <= 0)
            continue;
        Hit blocker;
        // The search ends 0.35 short of the light, which leaves out whatever surrounds the lamp
        // itself. The limit of 6 is the number of pendants that Build adds first.
        if (i < 6 && Intersect(p, ldir, blocker, true, d - 0.35))
            continue;  // pendants only
        // The added 1 keeps the light finite close to a lamp: at distance 2 the divisor is 5, not
        // 4, and at distance 0 it is 1.
        light = light + l.power * (ndl / (d2 + 1.0));
    }
    Vec colour = albedo * light + emission;

    // Limited to depth 0, so a reflection does not reflect again and the recursion ends after one
    // bounce.
    if (gloss > 0 && depth == 0) {
        // The direction mirrored about the normal; the small jitter added to it blurs the image in
        // the floor and the glass.
        Vec r = dir - n * (2 * Dot(dir, n));
        double jx = (Hash01(sample, 23) - 0.5) * 0.04, jz = (Hash01(sample, 29) - 0.5) * 0.04;
        r = Normalized(r + Vec{jx, 0, jz});
        // Reflection grows from `gloss` looking straight down to more at a shallow angle. For the
        // floor's 0.22 the limit is 0.22 + 0.78 * 0.3, about 0.45.
        double fresnel = gloss + (1 - gloss) * std::pow(1 - std::fabs(Dot(dir, n)), 5) * 0.3;
        // A new seed keeps the reflected point from repeating the jitter already used for this
        // one.
        Vec reflected = Trace(p, r, depth + 1, Hash(sample, 31));
        colour = Mix(colour, reflected, fresnel);
    }
    return colour;
}

Vec Scene::Trace(Vec origin, Vec dir, int depth, std::uint32_t sample) const {
    Hit h;
    // A ray that leaves through the open front of the hall gets a flat grey.
    if (!Intersect(origin, dir, h, false, 1e30))
        return {0.3, 0.3, 0.3};
    Vec c = Shade(h, dir, depth, sample);
    // A faint haze in the hall lifts the distance.
    double haze = 1 - std::exp(-h.t / 260.0);
    // At a distance of 20 the haze takes about 7 percent of the colour.
    return Mix(c, Vec{0.55, 0.52, 0.48}, haze);
}

struct Image {
    std::vector<std::array<double, 3>> pixels;  // sRGB, 0..255
};

// A pinhole camera looking straight along +z. Colours stay in linear light until a pixel's samples
// are averaged; they are then toned and stored as sRGB values that are not yet rounded.
Image Render() {
    Scene scene;
    const Vec eye{0.0, 2.05, -2.6};
    // In pixels: with a width of 260 it gives a horizontal view of about 83 degrees, and a larger
    // value zooms in.
    const double focal = 148.0;
    // The row at eye level. It is 104 rather than the middle row, 96, which shows more of the hall
    // above the eye than below it.
    const double centreX = kWidth / 2.0, horizon = 104.0;
    Image img;
    img.pixels.resize(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Vec sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The seed for all the jitter of this ray, made from nothing but pixel and
                    // sub-cell, so the order of the loops does not affect the picture.
                    std::uint32_t sample =
                        Hash(std::uint32_t(x), std::uint32_t(y), std::uint32_t(sy * kSamples + sx));
                    // One ray falls at random within each quarter-pixel cell, which spreads the
                    // samples more evenly than free choice: sx = 2 with a hash of 0.5 gives 0.625.
                    double ox = (sx + Hash01(sample, 1)) / kSamples;
                    double oy = (sy + Hash01(sample, 2)) / kSamples;
                    // Rows count downwards while the scene's y points up, hence horizon minus row.
                    Vec dir =
                        Normalized({(x + ox - centreX) / focal, (horizon - (y + oy)) / focal, 1.0});
                    sum = sum + scene.Trace(eye, dir, 0, sample);
                }
            }
            Vec c = sum * (1.0 / (kSamples * kSamples));
            // Exposure and a soft shoulder, then back to sRGB.
            auto tone = [](double v) {
                // Bright values bend towards 1 instead of being cut off: a linear 1.0 becomes 0.74
                // here and about 222 as a byte.
                v = 1 - std::exp(-1.35 * v);
                return 255.0 * std::pow(Clamp01(v), 1 / 2.2);
            };
            img.pixels[y * kWidth + x] = {tone(c.x), tone(c.y), tone(c.z)};
        }
    }
    return img;
}

using Colour = std::array<double, 3>;

// A squared distance that weights green most and blue least, roughly as the eye does: 10 steps of
// green cost 400, and 10 of blue 200. It is good for comparing alone, so no root is taken.
double Distance2(const Colour& a, const Colour& b) {
    double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Median cut to 256 boxes, then k-means rounds to settle the colours.
std::vector<Colour> MakePalette(const Image& img) {
    // A copy, because the splitting reorders it; the k-means rounds read the image itself.
    std::vector<Colour> pts = img.pixels;
    // A half-open stretch of `pts`. Together the ranges cover all the points without overlap, and
    // a split divides one of them in place.
    struct Range {
        std::size_t begin, end;
    };
    std::vector<Range> boxes = {{0, pts.size()}};
    // Scores a box by its widest channel, with green favoured, times the root of its pixel count,
    // and hands back that channel. The root lets large areas count without drowning small,
    // colourful ones.
    auto spread = [&](const Range& r, int& axis) {
        double best = -1;
        for (int a = 0; a < 3; ++a) {
            double lo = 1e9, hi = -1e9;
            for (std::size_t i = r.begin; i < r.end; ++i) {
                lo = std::min(lo, pts[i][a]);
                hi = std::max(hi, pts[i][a]);
            }
            double weight = a == 1 ? 1.2 : 1.0;
            if ((hi - lo) * weight > best) {
                best = (hi - lo) * weight;
                axis = a;
            }
        }
        return best * std::sqrt(double(r.end - r.begin));
    };
    while (boxes.size() < 256) {
        int bestBox = -1, bestAxis = 0;
        double bestScore = 0;
        for (int b = 0; b < int(boxes.size()); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            int axis = 0;
            double s = spread(boxes[b], axis);
            // A box of one colour scores 0 and is not chosen, so an image with few colours ends
            // the loop early.
            if (s > bestScore) {
                bestScore = s;
                bestBox = b;
                bestAxis = axis;
            }
        }
        if (bestBox < 0)
            break;
        Range r = boxes[bestBox];
        // Halves the box by pixel count, not by colour range. With at least two pixels neither
        // half is empty, which the averaging further down relies on to divide. The first cut makes
        // 24960 and 24960 out of 49920.
        std::size_t mid = (r.begin + r.end) / 2;
        std::nth_element(pts.begin() + r.begin, pts.begin() + mid, pts.begin() + r.end,
                         [&](const Colour& a, const Colour& b) {
                             // Ties are settled by the whole colour, so which colours go to which
                             // half does not depend on how the library's nth_element works.
                             if (a[bestAxis] != b[bestAxis])
                                 return a[bestAxis] < b[bestAxis];
                             return a < b;
                         });
        boxes[bestBox] = {r.begin, mid};
        boxes.push_back({mid, r.end});
    }
    std::vector<Colour> palette;
    for (const Range& r : boxes) {
        Colour c{0, 0, 0};
        for (std::size_t i = r.begin; i < r.end; ++i) {
            for (int a = 0; a < 3; ++a)
                c[a] += pts[i][a];
        }
        for (int a = 0; a < 3; ++a)
            c[a] /= double(r.end - r.begin);
        palette.push_back(c);
    }
    // The loops below and the bitmap's header count on exactly 256 entries.
    while (palette.size() < 256)
        palette.push_back({0, 0, 0});

    // Each round assigns the pixels to their nearest entry and then moves each entry to the mean
    // of its pixels. On a tie the lower index wins.
    for (int round = 0; round < 8; ++round) {
        std::vector<Colour> sums(256, Colour{0, 0, 0});
        std::vector<int> counts(256, 0);
        for (const Colour& p : img.pixels) {
            int best = 0;
            double bestD = 1e30;
            for (int i = 0; i < 256; ++i) {
                double d = Distance2(p, palette[i]);
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            for (int a = 0; a < 3; ++a)
                sums[best][a] += p[a];
            ++counts[best];
        }
        for (int i = 0; i < 256; ++i) {
            // An entry that no pixel chose keeps its colour, which also avoids dividing by zero.
            if (counts[i] == 0)
                continue;
            for (int a = 0; a < 3; ++a)
                palette[i][a] = sums[i][a] / counts[i];
        }
    }
    // Rounded before dithering, so that Dither measures its errors against the colours really
    // written; EncodeBmp's casts to a byte then lose nothing.
    for (Colour& c : palette) {
        for (double& v : c)
            v = std::round(std::clamp(v, 0.0, 255.0));
    }
    // Dark to light, so the palette reads sensibly in an editor.
    std::sort(palette.begin(), palette.end(), [](const Colour& a, const Colour& b) {
        // Sorting has to be finished before Dither runs, as the indices it returns refer to this
        // order.
        double la = 0.3 * a[0] + 0.59 * a[1] + 0.11 * a[2];
        double lb = 0.3 * b[0] + 0.59 * b[1] + 0.11 * b[2];
        if (la != lb)
            return la < lb;
        return a < b;
    });
    return palette;
}

// Floyd-Steinberg with serpentine scan, the error damped a little to keep flat areas calm.
std::vector<std::uint8_t> Dither(const Image& img, const std::vector<Colour>& palette) {
    // Holds each pixel plus the error passed on by the pixels done before it.
    std::vector<Colour> work = img.pixels;
    std::vector<std::uint8_t> out(kWidth * kHeight);
    const double damping = 0.8;
    for (int y = 0; y < kHeight; ++y) {
        bool leftToRight = (y % 2) == 0;
        for (int i = 0; i < kWidth; ++i) {
            int x = leftToRight ? i : kWidth - 1 - i;
            // Clamped so that errors piled up over a stretch the palette cannot match do not spill
            // into a bright or dark streak.
            Colour c = work[y * kWidth + x];
            for (double& v : c)
                v = std::clamp(v, 0.0, 255.0);
            int best = 0;
            double bestD = 1e30;
            for (int k = 0; k < 256; ++k) {
                double d = Distance2(c, palette[k]);
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            out[y * kWidth + x] = std::uint8_t(best);
            Colour err;
            for (int a = 0; a < 3; ++a)
                err[a] = (c[a] - palette[best][a]) * damping;
            // Odd rows run from right to left, and dx mirrors the weights with them, so that error
            // goes to pixels not yet done. Alternating the direction breaks up the slanted
            // patterns a one-way scan leaves.
            int dx = leftToRight ? 1 : -1;
            auto spread = [&](int px, int py, double w) {
                if (px < 0 || px >= kWidth || py >= kHeight)
                    return;
                for (int a = 0; a < 3; ++a)
                    work[py * kWidth + px][a] += err[a] * w;
            };
            // The four weights add up to 16/16 of the damped error; shares that would fall outside
            // the image are dropped.
            spread(x + dx, y, 7.0 / 16);
            spread(x - dx, y + 1, 3.0 / 16);
            spread(x, y + 1, 5.0 / 16);
            spread(x + dx, y + 1, 1.0 / 16);
        }
    }
    return out;
}

void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// Lowest byte first, as the bitmap format wants: the pixel offset 1078 (0x436) comes out as 36 04
// 00 00.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}

std::vector<std::uint8_t> EncodeBmp(const std::vector<std::uint8_t>& indices,
                                    const std::vector<Colour>& palette) {
    // Rows are rounded up to four bytes, which leaves 260 as it is. The pixels start at 14 + 40 +
    // 1024 = 1078 and take 49920 bytes, so the file is 50998 bytes long.
    const std::uint32_t rowBytes = (kWidth + 3) / 4 * 4;
    const std::uint32_t paletteBytes = 256 * 4;
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    const std::uint32_t imageBytes = rowBytes * kHeight;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);  // BITMAPINFOHEADER
    Put32(b, kWidth);
    Put32(b, kHeight);  // positive: bottom-up
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0);  // BI_RGB
    Put32(b, imageBytes);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, 256);
    Put32(b, 0);
    // Palette entries are stored as blue, green, red and a zero byte.
    for (const Colour& c : palette) {
        b.push_back(std::uint8_t(c[2]));
        b.push_back(std::uint8_t(c[1]));
        b.push_back(std::uint8_t(c[0]));
        b.push_back(0);
    }
    // The image has its top row first, but a positive height means the file starts with the bottom
    // one.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x)
            b.push_back(indices[y * kWidth + x]);
        for (std::uint32_t p = kWidth; p < rowBytes; ++p)
            b.push_back(0);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    // The palette is made from the finished image and must be the same one for dithering and
    // encoding, because the pixels are indices into it.
    Image img = Render();
    std::vector<Colour> palette = MakePalette(img);
    std::vector<std::uint8_t> bytes = EncodeBmp(Dither(img, palette), palette);
    // Binary mode keeps Windows from turning a byte of value 10 into two.
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this one test covers both opening
    // and writing.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
