// The one instance of a program-wide manager, made on first use and counted
// per user. What happens at zero users is the manager's own rule: most are
// deleted, some only emptied.
//
// The holder has nothing to destroy when the program exits: a program may
// end with managers still in use (modes open, fonts loaded), and the exit
// leaves those as they are. Destroying them then, in whatever order the
// program's static state goes, would let one manager, or the modes and
// worlds it holds, reach another that is already gone.
#pragma once

#include <type_traits>
#include <utility>

namespace velquin {

template <typename T>
class SharedInstance {
  public:
    // The instance, made with `args` when there is none; one more user.
    template <typename... Args>
    T* Acquire(Args&&... args) {
        if (instance_ == nullptr) {
            instance_ = new T(std::forward<Args>(args)...);
        }
        ++users_;
        return instance_;
    }

    // One user less; true when that was the last one.
    bool Release() { return users_ > 0 && --users_ == 0; }

    // The holder lets go before the instance goes, so that a destructor that
    // comes back here finds no instance.
    void Destroy() { delete std::exchange(instance_, nullptr); }
    T* Get() const { return instance_; }
    int Users() const { return users_; }

  private:
    // Owned; deleted only by Destroy.
    T* instance_ = nullptr;
    int users_ = 0;
};

static_assert(std::is_trivially_destructible_v<SharedInstance<int>>,
              "the exit never destroys a shared instance");

}  // namespace velquin
