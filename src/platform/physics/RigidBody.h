#pragma once
// A simulated body on a node. Its colliders are the Collider components on its node and on child
// nodes that have no RigidBody of their own. The node's transform and the body stay in step both
// ways: the physics step writes the pose back to the node, and a behaviour that sets the node's
// world position or rotation moves the body there, keeping its velocities.
//
// Over Bullet:
// - The Bullet body sits at the centre of mass with the node's rotation; colliders hang off it in
//   a compound shape (a lone sphere at the centre, a wheel, is used as it is and keeps continuous
//   collision). Mass spreads over the colliders by volume; the inertia is the diagonal of their
//   tensor about their centre (products of inertia dropped) and is kept when the centre of mass
//   is moved by setCenterOfMass, which shifts the body, its velocity (v += w x d) and its
//   contacts but never the node. A body without colliders keeps its last inertia.
// - Drag and angular drag act per substep as v·max(0, 1 - drag·h). Angular speed is clamped to
//   maxAngularVelocity, and always to a quarter turn per substep (157 rad/s at 4 × 0.005 s):
//   Bullet's integrator turns no faster, and joints would tear if the speed ran ahead of it.
// - Freeze constraints are world-space factors; velocity writes are masked by them. There is no
//   gyroscopic term. Bodies never sleep.
// - Forces and accelerations added during a step act over all its substeps; impulses and velocity
//   changes apply at once. Acceleration torques are scaled by the principal inertia.
// - Bullet has one iteration count per world: each step uses the largest solverIterations of the
//   simulated bodies.
// - Kinematic bodies glide to their node's pose across the substeps, with the matching velocity
//   for whatever they push.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace dl {

class PhysicsWorld;

class RigidBody : public Behaviour {
public:
    RigidBody();
    ~RigidBody() override;
    // On a remote copy it follows its node, which the copy's owner moves.
    RemoteRole remoteRole() const override { return RemoteRole::Kinematic; }

    // Kilograms; a value below 1e-7, or not finite, is taken as 1e-7.
    float mass() const { return mass_; }
    void setMass(float m);
    // Per second, applied each substep as v·max(0, 1 - drag·h); angular drag likewise on the spin.
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d; }
    // Radians per second; kInfinity for no limit.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w) { maxAngularVelocity_ = w; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    // Kinematic bodies are moved by their node (or movePosition/moveRotation), not simulated;
    // turning one kinematic stops it.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);

    // Centre of mass in the node's local space. Setting it does not move the body.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vec3& local);
    // Whether setCenterOfMass chose it, rather than the colliders' centre.
    bool hasCustomCenterOfMass() const { return customCenterOfMass_; }
    void resetCenterOfMass();        // back to the colliders' centre
    Vec3 worldCenterOfMass() const;  // the simulated body's, else centerOfMass placed by the node
    Vec3 inertiaTensor() const;      // principal moments, local

    // World space; angular velocity in radians per second. Writes to a kinematic body are ignored;
    // on a body not yet simulated they are kept until it is.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;  // of the body at a world point, spin included

    // Freeze flags (RigidBodyConstraints: world axes of position and rotation) held every substep.
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);

    // World-space (Relative: the node's axes) forces and torques; the mode says whether they are
    // forces, impulses, accelerations or velocity changes (ForceMode). A kinematic body, or one
    // not simulated, takes none. At a position, the force also turns the body about its centre.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    // The world solves with the largest count among its bodies; set within 1..255.
    int solverIterations() const { return solverIterations_; }
    void setSolverIterations(int n);

    // Places the body's node at once, as a kinematic body is moved.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);
    void wakeUp();  // a sleeping body simulates again

    // Engine hooks: registers with the World's physics while active and enabled.
    void onEnable() override;
    void onDisable() override;

    struct Impl;
    // The Bullet side; private to platform/physics.
    Impl* impl() const { return impl_.get(); }

private:
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool useGravity_ = true;
    bool kinematic_ = false;
    Vec3 centerOfMass_{0, 0, 0};
    bool customCenterOfMass_ = false;
    unsigned constraints_ = FreezeNone;
    int solverIterations_ = 6;
    std::unique_ptr<Impl> impl_;
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
};

}  // namespace dl
