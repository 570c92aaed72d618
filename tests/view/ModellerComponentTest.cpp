/*
 * Checks the header that modeller objects share, four bytes of undo id and four of class tag, and
 * the calls that take an undo snapshot. TCounter adds a field behind that header to show which
 * Store runs, and RecordingUndo logs the calls and keeps the written bytes. A snapshot runs in the
 * order Start, CreateHeader, Store, NotifyChanged, with Store writing to the stream that Start
 * returned.
 */
#include "view/ModellerComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "view/UndoHistory.h"

namespace nelvo::view {
namespace {

using Bytes = std::vector<uint8_t>;

// A modeller object with a field of its own and a full Store of its own.
class TCounter : public TModellerComponent {
public:
  using TModellerComponent::TModellerComponent;
  uint32_t ClassTag() const override { return 100; }
  std::string ClassName() const override { return "TCounter"; }
  int Store(platform::BinaryWriter& s) const {
    // The header has to come first, because loading reads the undo id and tag from the front.
    TModellerComponent::Store(s);
    s.WriteInt32(count);
    return 0;
  }
  int32_t count = 42;
};

// Records the calls a snapshotting operation makes.
class RecordingUndo : public UndoHistory {
public:
  platform::BinaryWriter& Start(std::string_view label) override {
    calls.push_back("Start " + std::string(label));
    // The writer is emptied in place, so the reference returned here stays tied to this member and
    // a new snapshot does not follow the bytes of the last.
    snapshot = platform::BinaryWriter();
    return snapshot;
  }
  void CreateHeader(const TModellerComponent* component) override {
    calls.push_back("CreateHeader " + component->ClassName());
  }
  std::vector<std::string> calls;
  platform::BinaryWriter snapshot;
};

Bytes Stored(const TModellerComponent& c) {
  platform::BinaryWriter w;
  EXPECT_EQ(c.Store(w), 0);
  return w.Data();
}

TEST(ModellerComponentTest, ANewComponentStoresAnEmptyHeader) {
  const TModellerComponent c;
  EXPECT_EQ(Stored(c), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(c.UndoID(), -1);
  EXPECT_EQ(c.Undo(), nullptr);
  EXPECT_EQ(c.Parent(), nullptr);
  EXPECT_FALSE(c.Expanded());
  EXPECT_FALSE(c.Selected());
  EXPECT_EQ(c.GetIndex(nullptr), -1);
  EXPECT_EQ(c.GetIndex(&c), -1);
  EXPECT_EQ(c.ClassName(), "TModellerComponent");
}

TEST(ModellerComponentTest, LoadingSkipsAnyClassTag) {
  const Bytes header = {0x07, 0x00, 0x00, 0x00, 0xEF, 0xBE, 0xAD, 0xDE, 0x99};
  TModellerComponent c;
  platform::BinaryReader r(header);
  EXPECT_EQ(c.LoadData(r), 0);
  EXPECT_EQ(c.UndoID(), 7);
  // The tag is read past without being compared, and the ninth byte is left for whoever reads
  // next.
  EXPECT_EQ(r.Position(), 8u);

  RecordingUndo undo;
  platform::BinaryReader again(header);
  const TModellerComponent loaded(again, &undo);
  EXPECT_EQ(loaded.UndoID(), 7);
  EXPECT_EQ(loaded.Undo(), &undo);

  for (size_t cut = 0; cut < 8; ++cut) {
    platform::BinaryReader shortHeader(Bytes(header.begin(), header.begin() + cut));
    EXPECT_THROW(c.LoadData(shortHeader), platform::EStreamError) << cut;
  }
}

TEST(ModellerComponentTest, TheBaseStoreWritesTheOwnClassTagAndNothingMore) {
  TCounter counter;
  counter.SetUndoID(0x01020304);
  const TModellerComponent& base = counter;
  // Store through the base reference writes the header alone, but the tag 100 still comes from
  // TCounter.
  EXPECT_EQ(Stored(base), (Bytes{0x04, 0x03, 0x02, 0x01, 100, 0, 0, 0}));
  platform::BinaryWriter full;
  counter.Store(full);
  EXPECT_EQ(full.Size(), 12u);
}

TEST(ModellerComponentTest, ASnapshotFollowsTheCallingOrder) {
  RecordingUndo undo;
  int changes = 0;
  undo.OnChange = [&changes] { ++changes; };
  TCounter counter(&undo);
  platform::BinaryWriter& snapshot = counter.Undo()->Start("Delete Obeject TCounter 0");
  counter.Undo()->CreateHeader(&counter);
  // Called on the TCounter itself, Store writes 8 bytes of header and 4 of count.
  counter.Store(snapshot);
  counter.Undo()->NotifyChanged();
  EXPECT_EQ(undo.calls,
            (std::vector<std::string>{"Start Delete Obeject TCounter 0", "CreateHeader TCounter"}));
  EXPECT_EQ(undo.snapshot.Size(), 12u);
  EXPECT_EQ(changes, 1);

  // With no handler set, NotifyChanged does nothing, so the count stays at 1.
  undo.OnChange = nullptr;
  undo.NotifyChanged();
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace nelvo::view
