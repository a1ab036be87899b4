/*
 * Names task statuses and gives tasks their object and clock through the tree component. That
 * pointer starts null, so neither accessor may be used in a task's constructor.
 */
#include "engine/bt/Task.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Engine.h"

namespace rg {

const char* ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Running:
            return "Running";
    }
    return "?";
}

GameObject& Task::owner() const {
    return tree_->gameObject();
}

const Time& Task::time() const {
    return tree_->engine().time();
}

}  // namespace rg
