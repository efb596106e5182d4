#include <cmath>

#include "platform/engine/Log.h"

#include "platform/physics/PhysicsFixture.h"

namespace dl::test {
namespace {

class Joints : public PhysicsFixture {
protected:
    // A unit cube held to the world at its centre; every axis locked unless the test frees it.
    ConfigurableJoint& held(Node*& n, const Vec3& at = Vec3(0, 10, 0), float mass = 1) {
        n = box(at, Vec3(1), mass);
        body(n).setMaxAngularVelocity(kInfinity);
        body(n).setAngularDrag(0);
        auto* j = n->addComponent<ConfigurableJoint>();
        j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
        j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Locked;
        return *j;
    }
};

JointMotion* motionOf(ConfigurableJoint& j, int axis) {
    JointMotion* m[6] = {&j.xMotion, &j.yMotion, &j.zMotion, &j.angularXMotion, &j.angularYMotion, &j.angularZMotion};
    return m[axis];
}

TEST_F(Joints, EachMotionKindHoldsLimitsOrFreesItsAxis) {
    struct Case {
        JointMotion motion;
        float expected;  // metres or degrees moved after a 1 m/s (1 rad/s) push for one second
        float tolerance;
    } kinds[] = {{JointMotion::Locked, 0, 0.005f}, {JointMotion::Limited, 0.2f, 0.01f}, {JointMotion::Free, 1, 0.01f}};
    for (int axis = 0; axis < 6; ++axis) {
        for (const Case& k : kinds) {
            Node* n;
            ConfigurableJoint& j = held(n, Vec3(axis * 10.0f, 10, float(int(k.motion)) * 10));
            body(n).setUseGravity(false);
            *motionOf(j, axis) = k.motion;
            j.linearLimit.limit = 0.2f;
            j.lowAngularXLimit.limit = -0.2f * kRad2Deg;
            j.highAngularXLimit.limit = 0.2f * kRad2Deg;
            j.angularYLimit.limit = j.angularZLimit.limit = 0.2f * kRad2Deg;
            const Vec3 start = n->transform().position();
            Vec3 push(0);
            push[axis % 3] = 1;
            steps(1);
            if (axis < 3) body(n).setVelocity(push);
            else body(n).setAngularVelocity(push);
            steps(50);
            float moved;
            if (axis < 3) {
                moved = std::fabs((n->transform().position() - start)[axis]);
            } else {
                moved = angleBetween(n->transform().rotation(), identityQuat()) * kDeg2Rad;
                // Only about the pushed axis.
                const Vec3 unmoved = n->transform().rotation() * push;
                EXPECT_NEAR(glm::length(unmoved - push), 0, 0.01f) << "axis " << axis;
            }
            EXPECT_NEAR(moved, k.expected, k.tolerance) << "axis " << axis << " motion " << int(k.motion);
            // The other axes held.
            Vec3 off = n->transform().position() - start;
            if (axis < 3) off[axis] = 0;
            EXPECT_LT(glm::length(off), 0.005f) << "axis " << axis << " motion " << int(k.motion);
        }
    }
}

TEST_F(Joints, ALimitedSliderStopsAtItsLimitAndItsLimitSpringPushesBack) {
    // The front suspension's slider: Y limited to 0.01, sprung 10000 / 500, loaded by 10 kg.
    struct Case {
        float spring, damper;
        float rest;  // offset it settles at under gravity
    } cases[] = {{0, 0, -0.01f}, {10000, 500, -(0.01f + 10 * 9.81f / 10000)}};
    float x = 0;
    for (const Case& c : cases) {
        Node* n;
        ConfigurableJoint& j = held(n, Vec3(x += 10, 10, 0), 10);
        j.yMotion = JointMotion::Limited;
        j.linearLimit.limit = 0.01f;
        j.linearLimitSpring = {c.spring, c.damper};
        steps(100);
        EXPECT_NEAR(n->transform().position().y - 10, c.rest, 0.001f) << "spring " << c.spring;
        EXPECT_LT(std::fabs(body(n).velocity().y), 0.01f);
        // Thrown upwards it stops at the top of its travel and comes back down.
        body(n).setVelocity(Vec3(0, 3, 0));
        float highest = -1;
        for (int i = 0; i < 50; ++i) {
            steps(1);
            highest = std::max(highest, n->transform().position().y - 10);
        }
        EXPECT_LT(highest, c.spring > 0 ? 0.08f : 0.012f) << "spring " << c.spring;
        EXPECT_NEAR(n->transform().position().y - 10, c.rest, 0.002f) << "spring " << c.spring;
    }
}

TEST_F(Joints, PositionDrivesPullTowardsTheirTargetAtAnyStiffnessWithinTheirMaximumForce) {
    struct Case {
        float spring, damper, maxForce;
        float target;
        bool swap;
        float rest;  // body offset from its anchor
    } cases[] = {
        {1000, 50, kInfinity, 0, false, -9.81f / 1000},
        {1e7f, 1e4f, kInfinity, 0, false, -9.81f / 1e7f},           // stiff beyond what Bullet's own springs take
        {2000, 100, kInfinity, 0.5f, false, -0.5f - 9.81f / 2000},  // joint space is the anchor seen from the body
        {2000, 100, kInfinity, 0.5f, true, 0.5f - 9.81f / 2000},
    };
    float x = 0;
    for (const Case& c : cases) {
        Node* n;
        ConfigurableJoint& j = held(n, Vec3(x += 10, 10, 0));
        j.yMotion = JointMotion::Free;
        j.yDrive = {c.spring, c.damper, c.maxForce};
        j.targetPosition = Vec3(0, c.target, 0);
        j.swapBodies = c.swap;
        steps(150);
        EXPECT_NEAR(n->transform().position().y - 10, c.rest, 2e-4f) << "spring " << c.spring << " target " << c.target;
    }
    // Too weak to hold the body: it sinks at what gravity leaves over.
    Node* n;
    ConfigurableJoint& j = held(n, Vec3(-10, 10, 0));
    j.yMotion = JointMotion::Free;
    j.yDrive = {1e5f, 0, 5};
    steps(26);
    EXPECT_NEAR(body(n).velocity().y, -(9.81f - 5) * 0.5f, 0.1f);
}

TEST_F(Joints, ASlerpDriveTurnsTheBodyTowardsItsTargetRotation) {
    const Quat target = angleAxis(50, glm::normalize(Vec3(0, 1, 0.3f)));
    struct Case {
        bool swap;
        Quat expected;
    } cases[] = {{true, target}, {false, glm::inverse(target)}};
    float x = 0;
    for (const Case& c : cases) {
        Node* n;
        ConfigurableJoint& j = held(n, Vec3(x += 10, 10, 0));
        body(n).setUseGravity(false);
        j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Free;
        j.rotationDriveMode = RotationDriveMode::Slerp;
        j.slerpDrive = {1000, 30, 2000};
        j.targetRotation = target;
        j.swapBodies = c.swap;
        steps(100);
        EXPECT_LT(angleBetween(n->transform().rotation(), c.expected), 0.5f) << "swap " << c.swap;
        EXPECT_LT(glm::length(n->transform().position() - Vec3(x, 10, 0)), 1e-3f);
    }
}

TEST_F(Joints, AnAngularXDriveHoldsASwingArmAgainstItsLoad) {
    // A 1 m arm hinged at one end about x, sprung level: it sags by m g L / 2k.
    Node* arm = box(Vec3(0, 10, 0.5f), Vec3(0.1f, 0.1f, 1), 2);
    body(arm).setMaxAngularVelocity(kInfinity);
    auto* j = arm->addComponent<ConfigurableJoint>();
    j->anchor = Vec3(0, 0, -0.5f);
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    j->angularYMotion = j->angularZMotion = JointMotion::Locked;
    j->angularXMotion = JointMotion::Free;
    j->angularXDrive = {500, 20, kInfinity};
    steps(150);
    const float sag = std::asin(-arm->transform().forward().y);
    EXPECT_NEAR(sag, 2 * 9.81f * 0.5f / 500, 0.003f);
    EXPECT_NEAR(glm::length(arm->transform().transformPoint(Vec3(0, 0, -0.5f)) - Vec3(0, 10, 0)), 0, 1e-3f);
}

TEST_F(Joints, RewritingTheAxisReAnchorsTheJointsRotation) {
    // The ride step steers a wheel by turning it and rewriting the joint's axis every step.
    struct Case {
        bool rewrite;
        float yaw;  // where the wheel ends up after being turned to 30 degrees once
    } cases[] = {{true, 30}, {false, 0}};
    float x = 0;
    for (const Case& c : cases) {
        Node* n;
        ConfigurableJoint& j = held(n, Vec3(x += 10, 10, 0));
        j.angularXMotion = JointMotion::Free;  // spins freely like a wheel
        body(n).setAngularVelocity(Vec3(20, 0, 0));
        auto* hook = n->addComponent<StepHook>();
        int step = 0;
        hook->onStep = [&, n] {
            if (++step == 3) n->transform().setRotation(angleAxis(30, vec3::up));
            if (c.rewrite) j.axis = Vec3(1, 0, 0);
        };
        steps(60);
        const Vec3 f = n->transform().right();
        const float yaw = std::atan2(-f.z, f.x) * kRad2Deg;
        EXPECT_NEAR(yaw, c.yaw, 0.5f) << "rewrite " << c.rewrite;
        // Still spinning about its own axis: what of the old spin lay across it is gone.
        if (c.rewrite) {
            EXPECT_NEAR(glm::dot(body(n).angularVelocity(), n->transform().right()), 20 * std::cos(30 * kDeg2Rad),
                        0.3f);
        }
        EXPECT_LT(glm::length(glm::cross(body(n).angularVelocity(), n->transform().right())), 0.3f);
    }
}

TEST_F(Joints, AJointWaitsForItsBodiesAndLetsGoWhenTheConnectedBodyGoes) {
    Node* a = box(Vec3(0, 10, 0));
    Node* b = box(Vec3(0, 11, 0));
    body(b).setUseGravity(false);
    body(b).setKinematic(true);
    auto* j = a->addComponent<ConfigurableJoint>();
    j->connectedBody = &body(b);
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    steps(20);
    EXPECT_NEAR(a->transform().position().y, 10, 1e-3f);  // hangs from the kinematic body
    log::Capture log;
    world.destroy(b);
    steps(40);
    EXPECT_LT(a->transform().position().y, 8);  // falls once its anchor is gone
    EXPECT_TRUE(log.contains("its connected body was destroyed")) << log.text();
}

}  // namespace
}  // namespace dl::test
