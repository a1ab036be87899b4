/*
 * Keeps one entry per task type name, each with a factory and JSON setters. Registration inserts
 * an empty entry and fills it in; the tree parser later finds it, creates tasks and sets their
 * fields.
 */
#include "engine/bt/TaskRegistry.h"

#include "engine/core/Log.h"

namespace rg {

std::unique_ptr<Task> TaskTypeInfo::Create() const {
    std::unique_ptr<Task> task = factory_();
    task->typeName_ = name_;
    return task;
}

void TaskTypeInfo::SetField(Task& task, const std::string& field,
                            const nlohmann::json& value) const {
    auto it = setters_.find(field);
    if (it == setters_.end()) {
        throw TaskFieldError("task type '" + name_ + "' has no field '" + field + "'");
    }
    it->second(task, value);
}

TaskRegistry& TaskRegistry::Instance() {
    // Built on first use, so registrations during static initialisation work in whatever order the
    // .cpp files run.
    static TaskRegistry registry;
    return registry;
}

const TaskTypeInfo* TaskRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TaskRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : types_) {
        out.push_back(name);
    }
    return out;
}

TaskTypeInfo& TaskRegistry::Insert(const std::string& name) {
    auto& slot = types_[name];
    if (slot) {
        // Two task types under one name would make trees depend on link order.
        log::Warn("task type '{}' registered twice; the later registration wins", name);
    }
    // A fresh entry drops the earlier type's fields and frees its object, ending pointers that
    // Find gave out for it.
    slot = std::make_unique<TaskTypeInfo>();
    slot->name_ = name;
    return *slot;
}

}  // namespace rg
