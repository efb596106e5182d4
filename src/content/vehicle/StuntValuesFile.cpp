/*
 * Turns the JSON file of stunt points and rules into a StuntValues, or refuses it at the first
 * field that does not fit. read() takes the file object by object: group() first establishes that
 * an object holds exactly the expected fields, and only then do points() and amount() look them up
 * and check their ranges. A problem is thrown as Invalid with the dotted path of the field, and
 * the loaders hand it back as nullopt and an error text.
 */
#include "content/vehicle/StuntValuesFile.h"

#include "content/common/ContentPaths.h"
#include "content/common/DataFields.h"
#include "platform/engine/DataFile.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {

using data::Invalid;

// A group of the file: an object holding only the fields named.
const DataValue& group(const DataValue& parent, const std::string& path, const std::string& key,
                       const std::set<std::string>& fields) {
    // The root's groups pass an empty path: "poses" stays "poses", while "pointsPerSecond" inside
    // it becomes "poses.pointsPerSecond".
    const std::string at = path.empty() ? key : path + "." + key;
    const DataValue* v = parent.find(key);
    if (!v) throw Invalid(at, "missing");
    if (!v->isObject()) throw Invalid(at, "must be an object");
    data::onlyKnown(*v, at, fields);
    // onlyKnown looks for surplus fields, this loop for absent ones; the readers below dereference
    // find() on the strength of it.
    for (const std::string& f : fields)
        if (!v->find(f)) throw Invalid(at + "." + f, "missing");
    return *v;
}

constexpr int kMostPoints = 100000;

// The key must be one that group() has already required of g, since the result of find() is not
// tested here.
int points(const DataValue& g, const std::string& path, const char* key) {
    return data::whole(*g.find(key), path + "." + key, 0, kMostPoints);
}
float amount(const DataValue& g, const std::string& path, const char* key, float min, float max) {
    return data::number(*g.find(key), path + "." + key, min, max);
}

StuntValues read(const DataValue& root) {
    if (!root.isObject()) throw Invalid("(file)", "must be an object");
    data::onlyKnown(root, "(file)", {"wheelie", "air", "poses", "landing", "combo", "popupSeconds"});
    StuntValues v;
    const DataValue& w = group(root, "", "wheelie", {"pointsPerMetre", "leastSeconds"});
    v.wheeliePointsPerMetre = points(w, "wheelie", "pointsPerMetre");
    v.wheelieLeastSeconds = amount(w, "wheelie", "leastSeconds", 0, 10);
    const DataValue& a = group(root, "", "air", {"pointsPerTenth", "leastSeconds"});
    v.airPointsPerTenth = points(a, "air", "pointsPerTenth");
    v.airLeastSeconds = amount(a, "air", "leastSeconds", 0, 10);
    const DataValue& p = group(root, "", "poses", {"pointsPerSecond", "leastSeconds"});
    // The pose table itself is the list of required fields, so a pose added there makes a file
    // without its rate refused.
    const std::set<std::string> names(trickmov::poseNames.begin(), trickmov::poseNames.end());
    const DataValue& perPose = group(p, "poses", "pointsPerSecond", names);
    // Rates are looked up by name and stored by table index, so their order in the file does not
    // matter.
    for (std::size_t i = 0; i < trickmov::poseNames.size(); ++i) {
        const std::string name(trickmov::poseNames[i]);
        v.posePointsPerSecond[i] = points(perPose, "poses.pointsPerSecond", name.c_str());
    }
    v.poseLeastSeconds = amount(p, "poses", "leastSeconds", 0, 10);
    const DataValue& l = group(root, "", "landing", {"points", "noseDegrees", "settleSeconds"});
    v.landingPoints = points(l, "landing", "points");
    v.landingNoseDegrees = amount(l, "landing", "noseDegrees", 0, 90);
    v.landingSettleSeconds = amount(l, "landing", "settleSeconds", 0, 10);
    const DataValue& c = group(root, "", "combo", {"chainSeconds", "step", "most", "stopSpeed"});
    v.chainSeconds = amount(c, "combo", "chainSeconds", 0, 30);
    v.comboStep = amount(c, "combo", "step", 0, 10);
    v.comboMost = amount(c, "combo", "most", 1, 100);
    v.stopSpeed = amount(c, "combo", "stopSpeed", 0, 20);
    // This is a plain number at the root, outside group(), so its absence has to be caught here
    // before the dereference.
    const DataValue* popup = root.find("popupSeconds");
    if (!popup) throw Invalid("popupSeconds", "missing");
    v.popupSeconds = data::number(*popup, "popupSeconds", 0.1f, 10);
    return v;
}

}  // namespace

std::optional<StuntValues> loadStuntValues(const std::filesystem::path& file, std::string& error) {
    return data::readFile(file, error, read);
}

std::optional<StuntValues> loadStuntValues(std::string& error) {
    return loadStuntValues(contentPath("stunts.json"), error);
}

}  // namespace dl
