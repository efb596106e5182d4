/*
 * Turns a joint's settings and the current poses and speeds of its two bodies into rows for
 * Bullet's solver. state() measures the offset and rotation between the joint frames, buildRows()
 * goes through the linear and then the angular axes, and lock, limit and spring append to rows_,
 * which getInfo2 copies out. A row asks for J·v + softness × impulse = velocity, with the impulse
 * held between lower and upper. JointSolver works the softness into the solver's rows once
 * Bullet's own set-up is done.
 */
#include "platform/physics/JointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace dl {

namespace {
// Approach speed above which a hard limit bounces.
constexpr btScalar kBounceThreshold = 0.5f;

// Lets a drive take the short way: an angle of 170° with a target of −170° differs by 340°, which
// becomes −20°, so the drive turns on through 180°.
btScalar wrapAngle(btScalar a) {
    while (a > SIMD_PI) a -= SIMD_2_PI;
    while (a < -SIMD_PI) a += SIMD_2_PI;
    return a;
}

// Angles of m = Rx(a)·Ry(b)·Rz(c): the joint's X turn first, then Y, then Z about the turned axes.
btVector3 eulerXYZ(const btMatrix3x3& m) {
    // m[0][2] is sin(b); the other four entries share a factor cos(b), which atan2 cancels. At b =
    // ±90° that factor is zero and the X and Z turns can't be told apart.
    const btScalar sb = btClamped(m[0][2], btScalar(-1), btScalar(1));
    return btVector3(btAtan2(-m[1][2], m[2][2]), btAsin(sb), btAtan2(-m[0][1], m[0][0]));
}

}  // namespace

// The 18 rows are three linear and three angular axes with two limit sides and a drive each. The
// slerp drive's three rows replace the per-axis angular drives, so they don't raise the total.
JointConstraint::JointConstraint(btRigidBody& rbA, btRigidBody& rbB)
    : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, rbA, rbB) {
    // JointSolver finds this class's rows by this tag.
    setUserConstraintType(kJointConstraintType);
    frameA.setIdentity();
    frameB.setIdentity();
    // Every row one joint can ask for at once (each axis locked or two-sided limited, and driven),
    // so a limit engaging for the first time mid-ride takes nothing from the heap.
    rows_.reserve(18);
}

// Gives the second frame as seen from the first, the offset along the first's axes. Swapping here
// fixes one sign convention for everything derived from it. The rotation is normalised because
// bt::rotationVector needs a unit quaternion.
JointConstraint::State JointConstraint::state() const {
    State s;
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameA;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameB;
    s.first = settings.swap ? b : a;
    s.second = settings.swap ? a : b;
    s.offset = s.first.getBasis().transpose() * (s.second.getOrigin() - s.first.getOrigin());
    s.rotation = s.first.getRotation().inverse() * s.second.getRotation();
    s.rotation.normalize();
    return s;
}

// Makes J·v the second anchor's speed minus the first's along axis, by (ω × r)·axis = ω·(r ×
// axis), so a positive impulse raises the offset. buildRows must have set rFirst_, rSecond_ and
// firstIsA_ before.
void JointConstraint::addLinear(const btVector3& axis, Row& r) const {
    const btVector3 linFirst = -axis, angFirst = -(rFirst_.cross(axis));
    const btVector3 linSecond = axis, angSecond = rSecond_.cross(axis);
    if (firstIsA_) {
        r.linA = linFirst, r.angA = angFirst, r.linB = linSecond, r.angB = angSecond;
    } else {
        r.linA = linSecond, r.angA = angSecond, r.linB = linFirst, r.angB = angFirst;
    }
}

void JointConstraint::addAngular(const btVector3& axis, Row& r) const {
    r.linA = r.linB = btVector3(0, 0, 0);
    r.angA = firstIsA_ ? -axis : axis;
    r.angB = firstIsA_ ? axis : -axis;
}

void JointConstraint::lock(Row r, btScalar error, btScalar h) {
    // Removes the share erp of the error in one substep: with erp 0.5, error 0.02 and h 0.01 the
    // speed is −1, which leaves 0.01.
    r.velocity = -settings.erp * error / h;
    rows_.push_back(r);
}

void JointConstraint::spring(Row r, btScalar error, btScalar k, btScalar c, btScalar targetVelocity,
                             btScalar maxImpulse) {
    const btScalar h = 1 / fps_;
    const btScalar denom = k * h + c;
    // Neither stiffness nor damping: no row, and no division by zero below.
    if (denom <= 0) return;
    // Implicit spring-damper: F = -k (x + h v') - c (v' - target).
    r.velocity = -(k * error - c * targetVelocity) / denom;
    // Follows from F = impulse / h. With k = 100, c = 10, h = 0.01, error 0.1 and no target speed,
    // denom is 11, velocity −0.909 and softness 9.09; a body held still then gets impulse −0.1, a
    // force of −10 = −k × error.
    r.softness = 1 / (h * denom);
    // The range only narrows, so the zero bound limit() sets survives and a soft limit can't push
    // outwards.
    r.lower = std::max(r.lower, -maxImpulse);
    r.upper = std::min(r.upper, maxImpulse);
    rows_.push_back(r);
}

void JointConstraint::limit(Row r, btScalar x, btScalar rate, const LimitSide& low, const LimitSide& high,
                            const SoftJointLimitSpring& sp, btScalar h) {
    // Limits that meet or cross become a lock at their midpoint; two crossed one-sided rows could
    // not both be met.
    if (high.value - low.value < btScalar(1e-6)) {
        lock(r, x - (low.value + high.value) / 2, h);
        return;
    }
    const bool soft = sp.spring > 0;
    // Beyond the high side: only a pull back (negative impulse along the row).
    {
        const btScalar e = x - high.value;
        Row up = r;
        up.lower = -SIMD_INFINITY;
        up.upper = 0;
        if (soft) {
            if (e > 0) spring(up, e, sp.spring, sp.damper, 0, SIMD_INFINITY);
        } else if (e > -high.contactDistance || e + rate * h > 0) {
            // Short of the limit, the row allows just the speed that arrives at the substep's end:
            // 0.02 away with h = 0.01 lets 2 through. Slower motion is untouched, since upper is
            // 0.
            up.velocity = e > 0 ? -settings.erp * e / h : -e / h;
            if (high.bounce > 0 && rate > kBounceThreshold && e > -btScalar(1e-4))
                up.velocity = std::min(up.velocity, -high.bounce * rate);
            rows_.push_back(up);
        }
    }
    {
        // Mirror of the high side: e is negative past the limit and the impulse can only be
        // positive.
        const btScalar e = x - low.value;
        Row down = r;
        down.lower = 0;
        down.upper = SIMD_INFINITY;
        if (soft) {
            if (e < 0) spring(down, e, sp.spring, sp.damper, 0, SIMD_INFINITY);
        } else if (e < low.contactDistance || e + rate * h < 0) {
            down.velocity = e < 0 ? -settings.erp * e / h : -e / h;
            if (low.bounce > 0 && rate < -kBounceThreshold && e < btScalar(1e-4))
                down.velocity = std::max(down.velocity, -low.bounce * rate);
            rows_.push_back(down);
        }
    }
}

void JointConstraint::buildRows(btScalar h) {
    rows_.clear();
    const JointSettings& js = settings;
    const State s = state();
    firstIsA_ = !js.swap;
    const btRigidBody& first = firstIsA_ ? m_rbA : m_rbB;
    const btRigidBody& second = firstIsA_ ? m_rbB : m_rbA;
    // Each body pulls at its own anchor: a wheel anchored at its centre then feels no pull from
    // its own spin, whatever gap the solver leaves.
    rFirst_ = s.first.getOrigin() - first.getCenterOfMassPosition();
    rSecond_ = s.second.getOrigin() - second.getCenterOfMassPosition();
    const btVector3 vFirst = first.getLinearVelocity() + first.getAngularVelocity().cross(rFirst_);
    const btVector3 vSecond = second.getLinearVelocity() + second.getAngularVelocity().cross(rSecond_);
    const btVector3 wRel = second.getAngularVelocity() - first.getAngularVelocity();
    const btMatrix3x3& basis = s.first.getBasis();
    const btVector3 e[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};

    for (int i = 0; i < 3; ++i) {
        if (js.linear[i] == JointMotion::Free && !js.linearDrive[i].active()) continue;
        Row r;
        addLinear(e[i], r);
        const btScalar x = s.offset[i];
        const btScalar rate = (vSecond - vFirst).dot(e[i]);
        if (js.linear[i] == JointMotion::Locked) {
            lock(r, x, h);
            continue;
        }
        if (js.linear[i] == JointMotion::Limited) {
            LimitSide lo = js.linearLimit, hi = js.linearLimit;
            lo.value = -js.linearLimit.value;
            limit(r, x, rate, lo, hi, js.linearSpring, h);
        }
        const DriveRow& d = js.linearDrive[i];
        // A limited axis can be driven too, on top of its limit rows. The solver bounds impulses,
        // hence × h: 1000 N over 0.01 s is 10 N·s.
        if (d.active()) spring(r, x - d.target, d.spring, d.damper, d.targetVelocity, d.maxForce * h);
    }

    const bool allLocked = js.angular[0] == JointMotion::Locked && js.angular[1] == JointMotion::Locked &&
                           js.angular[2] == JointMotion::Locked;
    // The rotation vector has no singularity at 90° as the Euler angles do. The early return also
    // keeps every angular drive out.
    if (allLocked) {
        const btVector3 rv = bt::rotationVector(s.rotation);
        for (int i = 0; i < 3; ++i) {
            Row r;
            addAngular(e[i], r);
            lock(r, rv[i], h);
        }
        return;
    }

    const bool anyLocked = js.angular[0] == JointMotion::Locked || js.angular[1] == JointMotion::Locked ||
                           js.angular[2] == JointMotion::Locked;
    const bool anyRestricted = anyLocked || js.angular[0] == JointMotion::Limited ||
                               js.angular[1] == JointMotion::Limited || js.angular[2] == JointMotion::Limited;
    const bool eulerDrive = !js.slerp &&
                            (js.angularDrive[0].active() || js.angularDrive[1].active() || js.angularDrive[2].active());
    if (anyRestricted || eulerDrive) {
        const btMatrix3x3 m(s.rotation);
        const btVector3 angle = eulerXYZ(m);
        const btVector3 x0 = e[0];
        // The angles turn about the first frame's X, the second's Z and a Y square to both. With Y
        // at ±90° X and Z line up and the cross product vanishes, so the first frame's Y stands
        // in.
        const btVector3 z2 = s.second.getBasis().getColumn(2);
        btVector3 y1 = z2.cross(x0);
        y1 = y1.length2() > btScalar(1e-10) ? y1.normalized() : e[1];
        // Directions whose angular speeds give the three angle rates (a dual basis).
        btVector3 u[3] = {y1.cross(z2), y1, x0.cross(y1)};
        // Both are the cosine of the Y angle; the floor avoids dividing by zero near ±90°.
        const btScalar d0 = x0.dot(u[0]), d2 = z2.dot(u[2]);
        u[0] /= (std::fabs(d0) > btScalar(1e-4) ? d0 : btScalar(1e-4));
        u[2] /= (std::fabs(d2) > btScalar(1e-4) ? d2 : btScalar(1e-4));
        btVector3 target(0, 0, 0);
        if (eulerDrive) target = eulerXYZ(btMatrix3x3(js.targetRotation));
        for (int i = 0; i < 3; ++i) {
            // At a Y angle of 60° u[0] has length 2: the X angle changes twice as fast as the
            // bodies turn along n, so an angle rate of 1 needs a row velocity of 0.5.
            const btScalar scale = u[i].length();
            const btVector3 n = u[i] / scale;
            Row r;
            addAngular(n, r);
            const btScalar rate = wRel.dot(u[i]);
            const std::size_t before = rows_.size();
            if (js.angular[i] == JointMotion::Locked) {
                lock(r, angle[i], h);
            } else {
                if (js.angular[i] == JointMotion::Limited)
                    limit(r, angle[i], rate, js.angularLow[i], js.angularHigh[i], js.angularSpring[i], h);
                const DriveRow& d = js.angularDrive[i];
                if (eulerDrive && d.active())
                    spring(r, wrapAngle(angle[i] - target[i]), d.spring, d.damper, js.targetAngularVelocity[i],
                           d.maxForce * h);
            }
            // The rows above speak in angle rates; the row itself in angular speed along n.
            for (std::size_t k = before; k < rows_.size(); ++k) rows_[k].velocity /= scale;
        }
    }

    if (js.slerp && !anyLocked && js.slerpDrive.active()) {
        // This order leaves the error in the first frame's axes, so component i belongs to e[i].
        const btVector3 rv = bt::rotationVector(s.rotation * js.targetRotation.inverse());
        const btVector3 w = basis * js.targetAngularVelocity;
        for (int i = 0; i < 3; ++i) {
            Row r;
            addAngular(e[i], r);
            spring(r, rv[i], js.slerpDrive.spring, js.slerpDrive.damper, w.dot(e[i]), js.slerpDrive.maxForce * h);
        }
    }
}

// Bullet calls this before getInfo2 and makes room for the count given, so the rows must not be
// rebuilt in between.
void JointConstraint::getInfo1(btConstraintInfo1* info) {
    buildRows(1 / fps_);
    info->m_numConstraintRows = int(rows_.size());
    info->nub = 0;
}

void JointConstraint::getInfo2(btConstraintInfo2* info) {
    const int skip = info->rowskip;
    for (std::size_t j = 0; j < rows_.size(); ++j) {
        const Row& r = rows_[j];
        const int s = int(j) * skip;
        for (int k = 0; k < 3; ++k) {
            info->m_J1linearAxis[s + k] = r.linA[k];
            info->m_J1angularAxis[s + k] = r.angA[k];
            info->m_J2linearAxis[s + k] = r.linB[k];
            info->m_J2angularAxis[s + k] = r.angB[k];
        }
        // Bullet takes this field as the speed the row should reach, not as a position error.
        info->m_constraintError[s] = r.velocity;
        info->cfm[s] = r.softness;
        info->m_lowerLimit[s] = r.lower;
        info->m_upperLimit[s] = r.upper;
    }
}

btScalar JointSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                   btPersistentManifold** manifolds, int numManifolds,
                                                   btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // Must come first: it fills the row pool changed below.
    const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        // Hard rows stay as set up, and a zero m_jacDiagABInv has no inverse to take.
        if (row.m_cfm <= 0 || row.m_jacDiagABInv <= 0) continue;
        // For joint rows Bullet keeps the constraint in this pointer.
        auto* owner = static_cast<btTypedConstraint*>(row.m_originalContactPoint);
        if (!owner || owner->getUserConstraintType() != kJointConstraintType) continue;
        // Set-up left rhs = (target - J·v) / K with K the row's inverse mass; make it
        // (target - J·v) / (K + compliance) and let the iterations see the compliance too.
        const btScalar k = 1 / row.m_jacDiagABInv;
        // With k = 2, compliance 3 and a speed gap of 10, rhs goes from 5 to 2 and m_cfm from 3 to
        // 0.6. Impulse 2 then changes the speed by 4 and the softness covers the other 6.
        const btScalar diag = 1 / (k + row.m_cfm);
        row.m_rhs = row.m_rhs * k * diag;
        row.m_cfm = row.m_cfm * diag;
        row.m_jacDiagABInv = diag;
    }
    return r;
}

}  // namespace dl
