#pragma once
// The Bullet constraint behind a ConfigurableJoint: our own rows for locks, limits (hard or
// sprung), position drives, the angular X / YZ drives and the slerp drive. Springs are implicit
// (stable at any stiffness) and each drive row is clamped to its maximum force over the substep.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <vector>

#include "platform/physics/ConfigurableJoint.h"

namespace dl {

struct DriveRow {
    float spring = 0, damper = 0, maxForce = 0;
    float target = 0, targetVelocity = 0;
    bool active() const { return spring > 0 || damper > 0; }  // without either it adds no row
};

struct LimitSide {
    float value = 0;  // metres or radians
    float bounce = 0;
    float contactDistance = 0;
};

struct JointSettings {
    JointMotion linear[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    JointMotion angular[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    LimitSide linearLimit;
    SoftJointLimitSpring linearSpring;
    LimitSide angularLow[3], angularHigh[3];
    SoftJointLimitSpring angularSpring[3];
    DriveRow linearDrive[3];
    DriveRow angularDrive[3];  // XYAndZ mode: x from the angular X drive, y and z from YZ
    bool slerp = false;
    DriveRow slerpDrive;  // targets unused: see targetRotation
    btQuaternion targetRotation = btQuaternion::getIdentity();
    btVector3 targetAngularVelocity{0, 0, 0};
    bool swap = false;  // joint space is the connected body's frame, not this joint's body's
    float erp = 0.5f;
};

// Marks our constraints for the solver.
constexpr int kJointConstraintType = 0x444c4a54;

class JointConstraint : public btTypedConstraint {
public:
    // rbB is the connected body, or btTypedConstraint::getFixedBody() for the world.
    JointConstraint(btRigidBody& rbA, btRigidBody& rbB);

    // Frames in each body's centre-of-mass frame; the connected one in world space for the world.
    btTransform frameA, frameB;
    JointSettings settings;
    // The substep's length in seconds, which the rows' error correction and springs are built for.
    void setStepLength(btScalar h) { fps_ = 1 / h; }

    // Bullet's calls each substep: how many rows, then the rows themselves.
    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    // Bullet's ERP and CFM parameters are not used: `settings` says everything.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    // The joint's state now: offset of the second frame from the first along the first's axes, and
    // the second's rotation relative to the first (both zero at rest).
    struct State {
        btTransform first, second;  // world frames
        btVector3 offset;
        btQuaternion rotation;
    };
    State state() const;

private:
    struct Row {
        btVector3 linA{0, 0, 0}, angA{0, 0, 0}, linB{0, 0, 0}, angB{0, 0, 0};
        btScalar velocity = 0;  // the target of J·v
        btScalar softness = 0;  // an implicit spring's compliance: see JointSolver
        btScalar lower = -SIMD_INFINITY, upper = SIMD_INFINITY;
    };
    void buildRows(btScalar h);
    void addLinear(const btVector3& axis, Row& r) const;
    void addAngular(const btVector3& axis, Row& r) const;
    void lock(Row r, btScalar error, btScalar h);
    void spring(Row r, btScalar error, btScalar k, btScalar c, btScalar targetVelocity, btScalar maxImpulse);
    void limit(Row r, btScalar value, btScalar rate, const LimitSide& low, const LimitSide& high,
               const SoftJointLimitSpring& spring, btScalar h);

    std::vector<Row> rows_;
    btScalar fps_ = 200;
    // Geometry of the current rows, shared by the add* helpers.
    bool firstIsA_ = true;
    btVector3 rFirst_, rSecond_;
};

// Bullet's solver uses a row's constraint force mixing without adding it to the row's diagonal,
// which is only sound for tiny values; a spring's compliance is not tiny. This solver folds the
// compliance of our spring rows into their diagonal after set-up, giving exact implicit springs.
class JointSolver : public btSequentialImpulseConstraintSolver {
public:
    // Room for every joint row a scene of vehicles asks for at once, from the start: a limit that
    // engages for the first time mid-ride adds rows, and growing the lists then would take from
    // the heap in a steady frame.
    JointSolver() {
        m_tmpSolverNonContactConstraintPool.reserve(2048);
        m_tmpConstraintSizesPool.reserve(512);
    }

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

}  // namespace dl
