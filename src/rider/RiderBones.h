#pragma once
// The rider's skeleton naming, shared by the rider, the thrown body and the animated copy: bones
// are matched by exact name, and the hips bone is a direct child of each of their roots.
namespace dl::bones {

inline constexpr const char* hips = "mixamorig:Hips";
inline constexpr const char* spine = "mixamorig:Spine";
inline constexpr const char* spine1 = "mixamorig:Spine1";
inline constexpr const char* spine2 = "mixamorig:Spine2";
inline constexpr const char* neck = "mixamorig:Neck";
inline constexpr const char* head = "mixamorig:Head";

// One side's limbs.
struct Side {
    const char* shoulder;
    const char* arm;
    const char* foreArm;
    const char* hand;
    const char* upLeg;
    const char* leg;
    const char* foot;
    const char* toeBase;
};
inline constexpr Side left{"mixamorig:LeftShoulder", "mixamorig:LeftArm",    "mixamorig:LeftForeArm",
                           "mixamorig:LeftHand",     "mixamorig:LeftUpLeg",  "mixamorig:LeftLeg",
                           "mixamorig:LeftFoot",     "mixamorig:LeftToeBase"};
inline constexpr Side right{"mixamorig:RightShoulder", "mixamorig:RightArm",    "mixamorig:RightForeArm",
                            "mixamorig:RightHand",     "mixamorig:RightUpLeg",  "mixamorig:RightLeg",
                            "mixamorig:RightFoot",     "mixamorig:RightToeBase"};

}  // namespace dl::bones
