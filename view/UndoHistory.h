#pragma once

#include <functional>
#include <string_view>

namespace nelvo::platform {
class BinaryWriter;
}

namespace nelvo::view {

class TModellerComponent;

// What modeller objects use of the modeller's snapshot undo history. An
// operation about to change an object records it first:
//   1. Start(label) opens a new undo step and gives its snapshot stream;
//   2. CreateHeader(object) writes the object's path up to its project;
//   3. the object's own Store writes its record into the stream;
//   (a second CreateHeader and Store may follow for a second object)
//   4. the change is made;
//   5. NotifyChanged() tells the history's owner to update its display.
class UndoHistory {
public:
  UndoHistory() = default;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;
  virtual ~UndoHistory() = default;

  // label has at most 255 characters; callers cut longer descriptions. The
  // history keeps the stream until the next Start.
  virtual platform::BinaryWriter& Start(std::string_view label) = 0;
  // Raises ELayerListError for no component, for the project group itself
  // and for a level without a parent.
  virtual void CreateHeader(const TModellerComponent* component) = 0;

  // Raises OnChange when it is set.
  void NotifyChanged() const {
    if (OnChange)
      OnChange();
  }

  std::function<void()> OnChange;
};

}  // namespace nelvo::view
