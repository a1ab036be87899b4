#pragma once
// The task types a tree asset may name, registered by each task's own .cpp file:
//
//   // PlayAnim.cpp
//   RG_REGISTER_TASK(PlayAnim, "PlayAnim") {
//       t.Field("animName", &PlayAnim::animName);
//       t.Field("timer", &PlayAnim::timer);
//       t.Field("loop", &PlayAnim::loop);
//   }
//
// Field types: bool, int, float, double and std::string. A tree asset sets a field by writing a
// JSON value of the matching kind under the field's name; fields it leaves out keep the default
// the task's class gives them.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/bt/Task.h"

namespace rg {

/// A task field value of the wrong kind; the tree parser adds the file and position.
class TaskFieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One registered task type: its factory and its fields.
class TaskTypeInfo {
  public:
    using Setter = std::function<void(Task&, const nlohmann::json&)>;

    /// Return the registered name.
    const std::string& name() const { return name_; }
    /// Create a task of this type with every field at its class default.
    std::unique_ptr<Task> Create() const;
    /// Return whether the type has a field of this name.
    bool HasField(const std::string& field) const { return setters_.count(field) != 0; }
    /// Return the field names in registration order.
    const std::vector<std::string>& fieldNames() const { return fieldOrder_; }
    /// Set one field from JSON; throws TaskFieldError when the value has the wrong kind.
    void SetField(Task& task, const std::string& field, const nlohmann::json& value) const;

  private:
    friend class TaskRegistry;
    template <typename T>
    friend class TaskType;

    std::string name_;
    std::function<std::unique_ptr<Task>()> factory_;
    std::map<std::string, Setter> setters_;
    std::vector<std::string> fieldOrder_;
};

/// The builder a registration function fills in.
template <typename T>
class TaskType {
  public:
    explicit TaskType(TaskTypeInfo& info) : info_(&info) {}

    /// Register a field: a member of T (or of one of its bases) under `name`.
    template <typename C, typename M>
    TaskType& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of the task");
        info_->fieldOrder_.push_back(name);
        info_->setters_[name] = [member, name](Task& task, const nlohmann::json& v) {
            static_cast<T&>(task).*member = Convert<M>(name, v);
        };
        return *this;
    }

    /// Register a number field that must lie in [min, max]: a tree that sets it outside is
    /// refused when it loads, as a value of the wrong kind is.
    template <typename C, typename M, typename = std::enable_if_t<std::is_arithmetic_v<M>>>
    TaskType& Field(const std::string& name, M C::*member, M min, M max) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of the task");
        info_->fieldOrder_.push_back(name);
        info_->setters_[name] = [member, name, min, max](Task& task, const nlohmann::json& v) {
            const M value = Convert<M>(name, v);
            if (!(value >= min && value <= max)) {
                throw TaskFieldError("field '" + name + "': number " + v.dump() + " is outside " +
                                     nlohmann::json(min).dump() + ".." +
                                     nlohmann::json(max).dump());
            }
            static_cast<T&>(task).*member = value;
        };
        return *this;
    }

  private:
    template <typename M>
    static M Convert(const std::string& name, const nlohmann::json& v) {
        if constexpr (std::is_same_v<M, bool>) {
            Require(v.is_boolean(), name, "true or false");
            return v.get<bool>();
        } else if constexpr (std::is_same_v<M, std::string>) {
            Require(v.is_string(), name, "a string");
            return v.get<std::string>();
        } else if constexpr (std::is_integral_v<M>) {
            Require(v.is_number_integer(), name, "a whole number");
            return v.get<M>();
        } else if constexpr (std::is_floating_point_v<M>) {
            Require(v.is_number(), name, "a number");
            return v.get<M>();
        } else {
            static_assert(sizeof(M) == 0, "unsupported task field type");
        }
    }
    static void Require(bool ok, const std::string& name, const char* what) {
        if (!ok) {
            throw TaskFieldError("field '" + name + "' must be " + what);
        }
    }

    TaskTypeInfo* info_;
};

/// Every registered task type, by name.
class TaskRegistry {
  public:
    /// Return the process-wide registry.
    static TaskRegistry& Instance();

    /// Register T under `name`; `fields` fills in its field list. Returns true.
    template <typename T>
    bool Add(const std::string& name, void (*fields)(TaskType<T>&)) {
        static_assert(std::is_base_of_v<Task, T>, "a task type must derive from rg::Task");
        TaskTypeInfo& info = Insert(name);
        info.factory_ = [] { return std::unique_ptr<Task>(std::make_unique<T>()); };
        TaskType<T> builder(info);
        fields(builder);
        return true;
    }
    /// Return the type registered under `name`, or null.
    const TaskTypeInfo* Find(const std::string& name) const;
    /// Return the registered names in order.
    std::vector<std::string> names() const;

  private:
    TaskTypeInfo& Insert(const std::string& name);

    std::map<std::string, std::unique_ptr<TaskTypeInfo>> types_;
};

}  // namespace rg

/// Register a task type and open the body of its field registration function (`t` is the
/// TaskType<Type> builder).
#define RG_REGISTER_TASK(Type, Name)                                          \
    static void rgTaskFields_##Type(::rg::TaskType<Type>& t);                 \
    [[maybe_unused]] static const bool rgTaskRegistered_##Type =              \
        ::rg::TaskRegistry::Instance().Add<Type>(Name, &rgTaskFields_##Type); \
    static void rgTaskFields_##Type([[maybe_unused]] ::rg::TaskType<Type>& t)
