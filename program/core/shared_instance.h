// The one instance of a program-wide manager, made on first use and counted
// per user. What happens at zero users is the manager's own rule: most are
// deleted, some only emptied.
#pragma once

#include <memory>
#include <utility>

namespace velquin {

template <typename T>
class SharedInstance {
  public:
    // The instance, made with `args` when there is none; one more user.
    template <typename... Args>
    T* Acquire(Args&&... args) {
        if (!instance_) {
            instance_ = std::make_unique<T>(std::forward<Args>(args)...);
        }
        ++users_;
        return instance_.get();
    }

    // One user less; true when that was the last one.
    bool Release() { return users_ > 0 && --users_ == 0; }

    void Destroy() { instance_.reset(); }
    T* Get() const { return instance_.get(); }
    int Users() const { return users_; }

  private:
    std::unique_ptr<T> instance_;
    int users_ = 0;
};

}  // namespace velquin
