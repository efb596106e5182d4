// One game physics step (4 × 0.005 s) of a wheeled rig on a ground with four ray casts: through
// our layer, and the same rig in bare Bullet, side by side in one run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "support/WheeledRig.h"

namespace {

using namespace dl;

constexpr float kStep = 0.02f;
constexpr int kSubsteps = 4;
constexpr int kStepsPerRun = 1000;  // 600 m at 30 m/s: well within the ground

void OurLayer(benchmark::State& state) {
    std::unique_ptr<World> world;
    int steps = kStepsPerRun;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            world = std::make_unique<World>();
            PhysicsWorld::install(*world);
            rig::buildGround(*world, false);
            rig::buildRig(*world, 30);
            world->advanceFrame(kStep);
            steps = 0;
            state.ResumeTiming();
        }
        world->advanceFrame(kStep);
        ++steps;
    }
}
BENCHMARK(OurLayer);

// The same five bodies and four joints with Bullet's own 6-DoF spring joints, driven the same way.
struct BareRig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    btRigidBody *root, *fork, *front, *arm, *rear;
    int step = 0;

    btRigidBody* add(btCollisionShape* shape, float mass, const btVector3& at) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.emplace_back(new btRigidBody(info));
        btRigidBody* b = bodies.back().get();
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setFriction(1.0f);
        world.addRigidBody(b);
        return b;
    }

    btGeneric6DofSpring2Constraint* joint(btRigidBody& a, btRigidBody& b, const btVector3& anchorWorld) {
        btTransform fa, fb;
        fa.setIdentity();
        fb.setIdentity();
        fa.setOrigin(a.getWorldTransform().invXform(anchorWorld));
        fb.setOrigin(b.getWorldTransform().invXform(anchorWorld));
        auto* j = new btGeneric6DofSpring2Constraint(a, b, fa, fb);
        j->setLinearLowerLimit(btVector3(0, 0, 0));
        j->setLinearUpperLimit(btVector3(0, 0, 0));
        j->setAngularLowerLimit(btVector3(0, 0, 0));
        j->setAngularUpperLimit(btVector3(0, 0, 0));
        joints.emplace_back(j);
        world.addConstraint(j, true);
        return j;
    }

    BareRig() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 6;
        world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        add(new btBoxShape(btVector3(20, 1, 550)), 0, btVector3(0, -1, 500));
        root = add(new btBoxShape(btVector3(0.15f, 0.2f, 0.6f)), 60, btVector3(0, 1.05f, 0));
        fork = add(new btBoxShape(btVector3(0.05f, 0.15f, 0.05f)), 8, btVector3(0, 0.6f, 0.7f));
        front = add(new btSphereShape(rig::kWheelRadius), 10, btVector3(0, 0.35f, 0.7f));
        arm = add(new btBoxShape(btVector3(0.05f, 0.05f, 0.3f)), 8, btVector3(0, 0.45f, -0.35f));
        rear = add(new btSphereShape(rig::kWheelRadius), 10, btVector3(0, 0.35f, -0.7f));
        auto* f = joint(*fork, *root, btVector3(0, 0.6f, 0.7f));
        f->setLinearLowerLimit(btVector3(0, -0.01f, 0));
        f->setLinearUpperLimit(btVector3(0, 0.01f, 0));
        f->enableSpring(1, true);
        f->setStiffness(1, 30000);
        f->setDamping(1, 1500);
        joint(*front, *fork, btVector3(0, 0.35f, 0.7f))->setAngularLowerLimit(btVector3(1, 0, 0));
        auto* a = joint(*arm, *root, btVector3(0, 0.45f, 0));
        a->setAngularLowerLimit(btVector3(1, 0, 0));
        a->setAngularUpperLimit(btVector3(0, 0, 0));
        a->enableSpring(3, true);
        a->setStiffness(3, 30000);
        a->setDamping(3, 1500);
        joint(*rear, *arm, btVector3(0, 0.35f, -0.7f))->setAngularLowerLimit(btVector3(1, 0, 0));
        for (btRigidBody* b : {root, fork, front, arm, rear}) b->setLinearVelocity(btVector3(0, 0, 30));
        for (btRigidBody* w : {front, rear}) w->setAngularVelocity(btVector3(30 / rig::kWheelRadius, 0, 0));
    }

    bool ray(const btVector3& from, const btVector3& to, btCollisionWorld::ClosestRayResultCallback& cb) {
        cb = btCollisionWorld::ClosestRayResultCallback(from, to);
        world.rayTest(from, to, cb);
        return cb.hasHit();
    }

    void stepOnce() {
        const btTransform& t = root->getWorldTransform();
        btScalar yaw, pitch, roll;
        t.getBasis().getEulerYPR(yaw, pitch, roll);
        // Steer the front wheel and hold the body's roll, as the ride step does.
        btTransform ft = front->getWorldTransform();
        btQuaternion q;
        q.setEulerZYX(yaw, pitch, 0);
        ft.setRotation(q);
        front->setWorldTransform(ft);
        const float speed = root->getLinearVelocity().dot(t.getBasis().getColumn(2));
        rear->applyTorque(t.getBasis().getColumn(0) * btClamped(120.0f * (30 - speed), -300.0f, 300.0f));
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(0, 0, 0), btVector3(0, 0, 0));
        for (btRigidBody* w : {front, rear}) {
            const btVector3 p = w->getWorldTransform().getOrigin();
            if (ray(p, p - btVector3(0, 10000, 0), cb) && cb.m_closestHitFraction * 10000 < 0.5f) {
                const btMatrix3x3& b = w->getWorldTransform().getBasis();
                btVector3 local = b.transpose() * w->getLinearVelocity();
                local.setX(local.x() * 0.4f);
                w->setLinearVelocity(b * local);
            }
        }
        const btVector3 o = t.getOrigin();
        ray(o + btVector3(0, 1, 0), o - btVector3(0, 9999, 0), cb);
        ray(o, o + t.getBasis().getColumn(2) * 5, cb);
        btTransform rt = t;
        q.setEulerZYX(yaw, pitch, 0);
        rt.setRotation(q);
        root->setWorldTransform(rt);
        for (int i = 0; i < kSubsteps; ++i) world.stepSimulation(kStep / kSubsteps, 0);
    }

    ~BareRig() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BareBullet(benchmark::State& state) {
    std::unique_ptr<BareRig> rig;
    int steps = kStepsPerRun;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            rig = std::make_unique<BareRig>();
            rig->stepOnce();
            steps = 0;
            state.ResumeTiming();
        }
        rig->stepOnce();
        ++steps;
    }
}
BENCHMARK(BareBullet);

}  // namespace

