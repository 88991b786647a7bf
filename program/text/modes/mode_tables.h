// The name, image and animation tables that a menu or a conversation owns,
// made current around the mode's calls into plug-in code so that what that
// code creates belongs to the mode and dies with it.
#pragma once

#include <memory>

namespace velquin {

class AnimationTable;
class ImageTable;
class NameTable;

class ModeTables {
  public:
    ModeTables();
    ~ModeTables();
    ModeTables(const ModeTables&) = delete;
    ModeTables& operator=(const ModeTables&) = delete;

    // Makes the three tables the world's current ones.
    void MakeCurrent() const;
    // Deletes the tables now; call it inside a Scope, so that their entries go
    // while the tables are current.
    void Delete();
    bool Deleted() const { return names_ == nullptr; }

    // Pushes the table context and makes the tables current; pops it at the
    // end. When the tables were deleted meanwhile, no current reference is
    // left pointing at them, also when the context popped had saved them.
    class Scope {
      public:
        explicit Scope(const ModeTables& tables);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const ModeTables& tables_;
        const NameTable* names_;
        const ImageTable* images_;
        const AnimationTable* animations_;
    };

  private:
    std::unique_ptr<NameTable> names_;
    std::unique_ptr<ImageTable> images_;
    std::unique_ptr<AnimationTable> animations_;
};

}  // namespace velquin
