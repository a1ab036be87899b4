/*
 * Registers the joint's kind, axis and angle limits as content fields; a kind is written as
 * "ConeTwist" or "Hinge", and omitted fields are not touched here.
 */
#include "engine/anim/RagdollJoint.h"

namespace rg {

RG_REGISTER_COMPONENT(RagdollJoint, "RagdollJoint") {
    t.Field("kind", &RagdollJoint::kind_,
            {{"ConeTwist", JointKind::ConeTwist}, {"Hinge", JointKind::Hinge}});
    t.Field("axis", &RagdollJoint::axis_);
    t.Field("swingLimit", &RagdollJoint::swingLimit_);
    t.Field("twistLimit", &RagdollJoint::twistLimit_);
    t.Field("lowLimit", &RagdollJoint::lowLimit_);
    t.Field("highLimit", &RagdollJoint::highLimit_);
}

}  // namespace rg
