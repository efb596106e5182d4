#pragma once
// A wheeled rig in plain Bullet, built from the sizes and masses of a rig of ours, with Bullet's
// own 6-DoF spring joints and the ride step's per-step work done by hand: the yardstick our
// physics layer is measured against. The default shape is the physics test rig.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace dl::bench {

struct BareRigShape {
    float rootMass = 60;
    btVector3 rootAt{0, 1.05f, 0};  // the root box's centre
    btVector3 rootHalf{0.15f, 0.2f, 0.6f};
    // Fork slider and swing arm between the root and the wheels; without them the wheels hang
    // off the root. A zero half size is a body without a collider.
    bool suspension = true;
    float forkMass = 8, armMass = 8;
    btVector3 forkAt{0, 0.6f, 0.7f}, forkHalf{0.05f, 0.15f, 0.05f};
    btVector3 armAt{0, 0.45f, -0.35f}, armHalf{0.05f, 0.05f, 0.3f};
    btVector3 armPivot{0, 0.45f, 0};
    float forkSpring = 30000, forkDamper = 1500, armSpring = 30000, armDamper = 1500;
    float wheelMass = 10;
    float frontRadius = 0.35f, rearRadius = 0.35f;
    btVector3 frontAt{0, 0.35f, 0.7f}, rearAt{0, 0.35f, -0.7f};
    float frontTrack = 0;                      // > 0: two front wheels this far apart
    bool wheelCcd = false;                     // continuous collision on the wheels, as our lone spheres have
    float wheelFriction = 1, sideways = 0.4f;  // what the sideways slip is multiplied by
    int iterations = 6;
    float speed = 30;       // held by the rear wheel's torque
    float startSpeed = 30;  // set rolling at
    bool forwardRay = true;
    // > 0: the ride step's drive instead of the speed hold: this rear-wheel torque and forward
    // push on the root below `speed`, none above.
    float driveTorque = 0, driveForce = 0;
};

struct BareRig {
    static constexpr float kStep = 0.02f;
    static constexpr int kSubsteps = 4;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    BareRigShape shape;
    btRigidBody *root = nullptr, *fork = nullptr, *arm = nullptr, *rear = nullptr;
    std::vector<btRigidBody*> fronts;

    btRigidBody* add(btCollisionShape* s, float mass, const btVector3& at) {
        shapes.emplace_back(s);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.emplace_back(new btRigidBody(info));
        btRigidBody* b = bodies.back().get();
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setFriction(1.0f);
        world.addRigidBody(b);
        return b;
    }
    btRigidBody* addPart(const btVector3& half, float mass, const btVector3& at) {
        if (half.length2() > 0) return add(new btBoxShape(half), mass, at);
        // Bullet gives an empty shape no inertia; a small sphere's stands in.
        btRigidBody* b = add(new btEmptyShape(), mass, at);
        btVector3 inertia;
        btSphereShape(0.1f).calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        b->updateInertiaTensor();
        return b;
    }
    btRigidBody* addWheel(float radius, const btVector3& at) {
        btRigidBody* w = add(new btSphereShape(radius), shape.wheelMass, at);
        w->setFriction(shape.wheelFriction);
        if (shape.wheelCcd) {
            w->setCcdMotionThreshold(radius);
            w->setCcdSweptSphereRadius(radius * 0.8f);
        }
        return w;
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
    // Free about X: a lower limit above the upper one.
    void hinge(btRigidBody& a, btRigidBody& b, const btVector3& anchorWorld) {
        joint(a, b, anchorWorld)->setAngularLowerLimit(btVector3(1, 0, 0));
    }

    // On a flat box ground whose top is at 0, from 50 m behind to 1050 m ahead.
    explicit BareRig(const BareRigShape& s = {}) : shape(s) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = s.iterations;
        world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        add(new btBoxShape(btVector3(20, 1, 550)), 0, btVector3(0, -1, 500));
        root = add(new btBoxShape(s.rootHalf), s.rootMass, s.rootAt);
        btRigidBody* frontHolder = root;
        btRigidBody* rearHolder = root;
        if (s.suspension) {
            fork = addPart(s.forkHalf, s.forkMass, s.forkAt);
            frontHolder = fork;
        }
        const btVector3 half(s.frontTrack * 0.5f, 0, 0);
        if (s.frontTrack > 0) {
            fronts.push_back(addWheel(s.frontRadius, s.frontAt - half));
            fronts.push_back(addWheel(s.frontRadius, s.frontAt + half));
        } else {
            fronts.push_back(addWheel(s.frontRadius, s.frontAt));
        }
        if (s.suspension) {
            arm = addPart(s.armHalf, s.armMass, s.armAt);
            rearHolder = arm;
        }
        rear = addWheel(s.rearRadius, s.rearAt);
        if (s.suspension) {
            auto* f = joint(*fork, *root, s.forkAt);
            f->setLinearLowerLimit(btVector3(0, -0.01f, 0));
            f->setLinearUpperLimit(btVector3(0, 0.01f, 0));
            f->enableSpring(1, true);
            f->setStiffness(1, s.forkSpring);
            f->setDamping(1, s.forkDamper);
        }
        for (btRigidBody* w : fronts) hinge(*w, *frontHolder, w->getWorldTransform().getOrigin());
        if (s.suspension) {
            auto* a = joint(*arm, *root, s.armPivot);
            a->setAngularLowerLimit(btVector3(1, 0, 0));
            a->setAngularUpperLimit(btVector3(0, 0, 0));
            a->enableSpring(3, true);
            a->setStiffness(3, s.armSpring);
            a->setDamping(3, s.armDamper);
        }
        hinge(*rear, *rearHolder, s.rearAt);
        for (auto& b : bodies)
            if (b->getInvMass() > 0) b->setLinearVelocity(btVector3(0, 0, s.startSpeed));
        for (btRigidBody* w : fronts) w->setAngularVelocity(btVector3(s.startSpeed / s.frontRadius, 0, 0));
        rear->setAngularVelocity(btVector3(s.startSpeed / s.rearRadius, 0, 0));
    }

    bool ray(const btVector3& from, const btVector3& to, btCollisionWorld::ClosestRayResultCallback& cb) {
        cb = btCollisionWorld::ClosestRayResultCallback(from, to);
        world.rayTest(from, to, cb);
        return cb.hasHit();
    }

    void stepOnce() {
        const btTransform& t = root->getWorldTransform();
        // Y is up and Z forward: the roll is the turn about Z. Pitch and yaw are kept.
        btScalar roll, yaw, pitch;
        t.getBasis().getEulerZYX(roll, yaw, pitch);
        // Steer the front wheels and hold the body's roll, as the ride step does.
        btQuaternion q;
        q.setEulerZYX(0, yaw, pitch);
        for (btRigidBody* w : fronts) {
            btTransform ft = w->getWorldTransform();
            ft.setRotation(q);
            w->setWorldTransform(ft);
        }
        const float speed = root->getLinearVelocity().dot(t.getBasis().getColumn(2));
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(0, 0, 0), btVector3(0, 0, 0));
        auto damp = [&](btRigidBody* w) {
            const btVector3 p = w->getWorldTransform().getOrigin();
            if (ray(p, p - btVector3(0, 10000, 0), cb) && cb.m_closestHitFraction * 10000 < 0.5f) {
                const btMatrix3x3& b = w->getWorldTransform().getBasis();
                btVector3 local = b.transpose() * w->getLinearVelocity();
                local.setX(local.x() * shape.sideways);
                w->setLinearVelocity(b * local);
            }
        };
        // The order the ride step takes them in: front, rear, second front.
        damp(fronts[0]);
        damp(rear);
        if (fronts.size() > 1) damp(fronts[1]);
        const btVector3 o = t.getOrigin();
        ray(o + btVector3(0, 1, 0), o - btVector3(0, 9999, 0), cb);
        if (shape.forwardRay) ray(o, o + t.getBasis().getColumn(2) * 5, cb);
        btTransform rt = t;
        rt.setRotation(q);
        root->setWorldTransform(rt);
        // Bullet clears forces after every substep; ours act over all of them.
        for (int i = 0; i < kSubsteps; ++i) {
            drive(speed);
            world.stepSimulation(kStep / kSubsteps, 0);
        }
    }

    void drive(float speed) {
        const btMatrix3x3& b = root->getWorldTransform().getBasis();
        if (shape.driveTorque > 0) {
            if (speed < shape.speed) {
                rear->applyTorque(b.getColumn(0) * shape.driveTorque);
                root->applyCentralForce(b.getColumn(2) * shape.driveForce);
            }
        } else {
            rear->applyTorque(b.getColumn(0) * btClamped(120.0f * (shape.speed - speed), -300.0f, 300.0f));
        }
    }

    ~BareRig() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

}  // namespace dl::bench
