// The terrain's shape from its features and tracks, the paint over it and the mesh of its grid.
#include "content/maps/MapTerrain.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilder.h"

namespace dl::mapdata {

namespace {

// ---------------------------------------------------------------- noise

float valueNoise(float x, float z, std::uint32_t seed) {
    // Floor, not a plain cast, keeps cells even across zero: x = -0.25 lies in cell -1 with u =
    // 0.75.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = int(fx), iz = int(fz);
    float u = x - fx, v = z - fz;
    // Easing u and v flattens the slope at cell borders, so neighbouring cells meet without a
    // crease.
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    const float a = hash2(ix, iz, seed), b = hash2(ix + 1, iz, seed), c = hash2(ix, iz + 1, seed),
                d = hash2(ix + 1, iz + 1, seed);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Several octaves in -1..1.
float fractal(float x, float z, std::uint32_t seed, int octaves = 4) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave shifts the seed, so it draws on its own lattice values instead of repeating
        // the first at a smaller scale.
        sum += (valueNoise(x, z, seed + std::uint32_t(o) * 101u) * 2 - 1) * amp;
        norm += amp;
        amp *= 0.5f;
        // A factor just off 2 keeps the lattice lines of successive octaves from falling on each
        // other.
        x *= 2.03f;
        z *= 2.03f;
    }
    // Dividing by the summed weights, 1.875 for four octaves, holds the result in -1..1; octaves
    // must be at least 1.
    return sum / norm;
}

// Clamps first, so callers may pass a raw ratio from outside 0..1 and get a flat 0 or 1 there.
float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// ---------------------------------------------------------------- paths

PathPoint nearestOn(const std::vector<Vec2>& path, const Vec2& p) {
    PathPoint best;
    float walked = 0;
    // A single point makes no segment, so the loop below would never measure it. An empty path
    // gives back the default PathPoint.
    if (path.size() == 1) return {glm::length(p - path[0]), 0, path[0]};
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i], ab = path[i + 1] - a;
        const float len = glm::length(ab);
        // Projects p on the segment and holds it between the ends; a repeated point has zero
        // length and counts as its start. From (0,0) to (10,0), p = (3,4) gives t = 0.3, distance
        // 4 and 3 walked.
        const float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f) : 0;
        const float d = glm::length(p - (a + ab * t));
        if (d < best.distance) best = {d, walked + t * len, a + ab * t};
        walked += len;
    }
    return best;
}

// Unsigned arithmetic wraps, so negative cells hash too. The low 24 bits, which a float holds
// exactly, become a value from 0 to 1 inclusive, the same each time for the same cell and seed.
float hash2(int x, int z, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// ---------------------------------------------------------------- shape

namespace {
float applyFeature(const Feature& f, const Vec2& p, float h) {
    switch (f.kind) {
        case Feature::Hill: {
            const float d = glm::length(p - f.at);
            // Full height out to `top`, easing to nothing at `radius`: height 10, top 5 and radius
            // 15 add 5 at a distance of 10.
            return h + f.height * (1 - smooth01((d - f.top) / std::max(f.radius - f.top, 0.01f)));
        }
        case Feature::Ridge: {
            const float d = nearestOn(f.path, p).distance;
            return h + f.height * (1 - smooth01((d - f.top) / std::max(f.width - f.top, 0.01f)));
        }
        case Feature::Noise: return h + f.height * fractal(p.x / f.scale, p.y / f.scale, f.seed);
        case Feature::Flat: {
            // How far p lies outside the rectangle on each axis, zero within it. With size 20 by
            // 10 and blend 6, a point 13 from the centre along x is 3 outside and goes halfway to
            // the flat's height.
            const Vec2 d = glm::max(glm::abs(p - f.at) - f.size * 0.5f, Vec2(0));
            const float w = 1 - smooth01(glm::length(d) / std::max(f.blend, 0.01f));
            return h + (f.height - h) * w;
        }
    }
    return h;
}
}  // namespace

// Features apply in list order, and a Flat pulls the height so far toward its own: hills listed
// before it are levelled, those after it stand on it.
float Terrain::natural(const Vec2& p) const {
    float h = base;
    for (const Feature& f : features) h = applyFeature(f, p, h);
    return h;
}

float Terrain::shaped(const Vec2& p) const {
    float h = natural(p);
    if (tracks.empty()) return h;
    for (const Track& t : tracks) {
        const CentreLine::Place at = t.offset(p);
        if (!at.found()) continue;
        const float surface = at.point.y + t.bank(at.distance, at.side, at.along);
        // The track's surface holds fully out to its foot, then eases back to the ground over
        // `blend`. Where tracks overlap, the later one blends over the height the earlier one
        // left.
        const float w = 1 - smooth01((at.distance - t.foot(at.side, at.along)) / std::max(t.blend, 0.01f));
        h += (surface - h) * w;
    }
    // The level places (the start area) stay level whatever bank runs by them.
    for (const Feature& f : features)
        if (f.kind == Feature::Flat) h = applyFeature(f, p, h);
    return h;
}

// Reads the sampled grid, not the features, so it follows the drawn triangles; a point off the
// grid takes the height at its edge.
float Terrain::heightAt(const Vec2& p) const {
    const float fx = std::clamp((p.x - min.x) / spacing, 0.0f, float(columns - 1) - 1e-4f);
    const float fz = std::clamp((p.y - min.y) / spacing, 0.0f, float(rows - 1) - 1e-4f);
    const int c = int(fx), r = int(fz);
    const float u = fx - c, v = fz - r;
    const float h00 = sample(c, r), h10 = sample(c + 1, r), h01 = sample(c, r + 1), h11 = sample(c + 1, r + 1);
    // Each cell splits along the diagonal from h10 to h01, as in terrainMesh, and each half is a
    // plane. Changing the split in one place only would part the two surfaces.
    if (u + v <= 1) return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v);
}

// ---------------------------------------------------------------- paint and mesh

// The ground's colours, one texel every `texel` metres: the terrain's own material overpainted
// by each rule in turn where it holds, height and slope rules with ragged, blended edges.
TexturePtr paintTerrain(const Terrain& t, const Materials& mats, PaintedMaterials* painted) {
    auto tex = std::make_shared<Texture>();
    tex->name = "terrain";
    tex->repeat = false;
    const Vec2 extent = t.max - t.min;
    // The clamp may change the real texel size: 4096 metres at 1 metre a texel gives 2048 texels
    // of 2 metres. Positions below therefore come from fractions of the extent, not from `texel`.
    tex->width = std::clamp(int(extent.x / t.texel), 16, 2048);
    tex->height = std::clamp(int(extent.y / t.texel), 16, 2048);
    tex->rgba.resize(std::size_t(tex->width) * tex->height * 4);
    const Vec4 ground = mats.byName.at(t.material).color;
    struct Rule {
        const PaintRule* rule;
        Vec4 color, alternate;
        std::uint8_t name = 0, alternateName = 0;
    };
    // The terrain's own material has index 0, the value a cell keeps when no rule claims it.
    std::vector<std::string> names{t.material};
    auto nameIndex = [&names](const std::string& n) {
        auto it = std::find(names.begin(), names.end(), n);
        // Inserting may reallocate the list, so `it` is renewed from the result before the index
        // is taken.
        if (it == names.end()) it = names.insert(names.end(), n);
        return std::uint8_t(std::min<std::ptrdiff_t>(it - names.begin(), 255));
    };
    std::vector<Rule> rules;
    for (const PaintRule& p : t.paint)
        rules.push_back({&p, mats.byName.at(p.material).color,
                         p.alternate.empty() ? Vec4(0) : mats.byName.at(p.alternate).color, nameIndex(p.material),
                         p.alternate.empty() ? std::uint8_t(0) : nameIndex(p.alternate)});
    if (painted) {
        painted->width = tex->width;
        painted->height = tex->height;
        painted->cells.assign(std::size_t(tex->width) * tex->height, 0);
    }
    bool natural = false;  // any rule by height or slope: their edges are made ragged
    for (const PaintRule& p : t.paint) natural = natural || p.hasBelow || p.hasAbove || p.hasSteeper;
    const float step = t.spacing;
    for (int j = 0; j < tex->height; ++j) {
        for (int i = 0; i < tex->width; ++i) {
            const Vec2 p = t.min + Vec2((i + 0.5f) / tex->width * extent.x, (j + 0.5f) / tex->height * extent.y);
            const float h = t.heightAt(p);
            float slope = 0, ragged = 0;
            if (natural) {
                const float gx = (t.heightAt(p + Vec2(step, 0)) - h) / step,
                            gz = (t.heightAt(p + Vec2(0, step)) - h) / step;
                // Slope in degrees from the rise over one grid step along x and z: gradients 0.75
                // and 0 give about 37.
                slope = std::atan(std::sqrt(gx * gx + gz * gz)) * kRad2Deg;
                ragged = fractal(p.x * 0.15f, p.y * 0.15f, 7, 3);
            }
            // The nearest track's offset and run, found once a texel when a rule asks.
            bool tracked = false;
            float offset = 0, run = 0;
            auto trackAt = [&] {
                if (tracked) return;
                tracked = true;
                // Stays this large when no track is found, which puts the texel beyond any
                // ordinary band.
                offset = 1e30f;
                for (const Track& tr : t.tracks) {
                    const CentreLine::Place o = tr.offset(p);
                    if (!o.found() || o.distance >= offset) continue;
                    offset = o.distance;
                    run = o.along;
                }
            };
            Vec4 c = ground;
            std::uint8_t top = 0;
            for (const Rule& r : rules) {
                const PaintRule& q = *r.rule;
                float w = 1;
                if (q.hasWithin && (p.x < q.min.x || p.x > q.max.x || p.y < q.min.y || p.y > q.max.y)) continue;
                // The half centres the blend on the limit: below 10 with blend 4, and no
                // raggedness, paints fully at height 8, half at 10 and not at all at 12.
                if (q.hasBelow) w *= 1 - smooth01((h + ragged * q.blend - q.below) / std::max(q.blend, 1e-3f) + 0.5f);
                if (q.hasAbove) w *= smooth01((h + ragged * q.blend - q.above) / std::max(q.blend, 1e-3f) + 0.5f);
                if (q.hasSteeper) w *= smooth01((slope + ragged * 4 - q.steeper) / 4 + 0.5f);
                bool odd = false;
                if (q.hasTrack && w > 0) {
                    trackAt();
                    if (offset < q.band.x || offset > q.band.y) continue;
                    // Stripes alternate along the run: with a stripe of 5, a run of 7 is odd and
                    // takes the alternate, 12 is even.
                    odd = q.stripe > 0 && (int(std::floor(run / q.stripe)) & 1) != 0;
                }
                if (q.hasNear && w > 0) {
                    const float d = nearestOn(q.near, p).distance;
                    w *= 1 - smooth01((d - q.nearWidth * 0.5f) / std::max(q.blend, 0.05f) + 0.5f);
                }
                if (w > 0) c = glm::mix(c, odd ? r.alternate : r.color, w);
                // Colours mix at any weight, but a cell names one material, so it changes hands
                // only at half weight, the middle of the blended edge.
                if (w >= 0.5f) top = odd ? r.alternateName : r.name;
            }
            if (painted) painted->cells[std::size_t(j) * tex->width + i] = top;
            // Varies brightness by up to 6 percent either way, from the texel's indices, so the
            // grain is the same at each load.
            const float grain = 0.94f + 0.12f * hash2(i, j, 3);
            unsigned char* px = &tex->rgba[(std::size_t(j) * tex->width + i) * 4];
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<unsigned char>(std::clamp(c[k] * grain, 0.0f, 1.0f) * 255 + 0.5f);
            px[3] = 255;
        }
    }
    // The list can be moved out only here, once no rule needs another index; the cells hold
    // numbers, not references to it.
    if (painted) painted->names = std::move(names);
    return tex;
}

MeshPtr terrainMesh(const Terrain& t) {
    auto m = std::make_shared<Mesh>();
    m->name = "terrain";
    m->vertices.reserve(t.heights.size());
    const Vec2 extent = t.max - t.min;
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            // Differences span both neighbours, or one at the border, and are divided by the span
            // actually used. The grid needs at least two rows and two columns, or that span is
            // zero.
            const int cl = std::max(c - 1, 0), cr = std::min(c + 1, t.columns - 1);
            const int rd = std::max(r - 1, 0), ru = std::min(r + 1, t.rows - 1);
            const float gx = (t.sample(cr, r) - t.sample(cl, r)) / (float(cr - cl) * t.spacing);
            const float gz = (t.sample(c, ru) - t.sample(c, rd)) / (float(ru - rd) * t.spacing);
            const Vec2 p = t.min + Vec2(float(c), float(r)) * t.spacing;
            MeshVertex v;
            v.position = {p.x, t.sample(c, r), p.y};
            v.normal = glm::normalize(Vec3(-gx, 1, -gz));
            // The same fraction of the extent as paintTerrain uses, so the paint lands on the
            // ground it was worked out for.
            v.uv = (p - t.min) / extent;
            m->vertices.push_back(v);
        }
    }
    m->indices.reserve(std::size_t(t.columns - 1) * (t.rows - 1) * 6);
    for (int r = 0; r + 1 < t.rows; ++r) {
        for (int c = 0; c + 1 < t.columns; ++c) {
            const auto i00 = std::uint32_t(r * t.columns + c), i10 = i00 + 1;
            const auto i01 = i00 + std::uint32_t(t.columns), i11 = i01 + 1;
            // Both triangles wind so that they face up, and share the edge from i10 to i01 that
            // heightAt splits on.
            m->indices.insert(m->indices.end(), {i00, i01, i10, i10, i01, i11});
        }
    }
    // Comes last, since tangents are worked out from the finished triangles and their texture
    // coordinates.
    computeTangents(m->vertices, m->indices);
    return m;
}

}  // namespace dl::mapdata
