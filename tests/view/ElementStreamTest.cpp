/*
 * Elements are stored to bytes and read back through ReadListElement, which builds the object that
 * the leading id asks for. One group of tests pins the byte layout and what survives the trip:
 * geometry, state word and layer index do, while captions, values and layer pointers do not. A
 * read element has to be given its layers afterwards through SetLayerList. The other group feeds
 * damaged records, with unknown ids, cuts, huge counts, deep nesting or non-finite numbers, and
 * expects an exception. Most inputs start from Sample and StoredBytes, and the tests then
 * overwrite bytes at offsets worked out from the layout.
 */
#include "view/ElementStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "tests/view/ElementSamples.h"
#include "tests/view/ElementTestSupport.h"
#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/GBExGroup.h"
#include "view/GBExSim.h"
#include "view/GBExTool.h"
#include "view/GBLine.h"
#include "view/GBMarkers.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/GBPoint.h"
#include "view/GBProgramWords.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/ScanLine.h"

namespace nelvo::view {
namespace {

using Bytes = std::vector<uint8_t>;
using test::MessageOf;

// Needs bytes that hold exactly one record. The AtEnd check catches a constructor that reads fewer
// bytes than Store wrote, which in a longer stream would shift each element that follows.
std::unique_ptr<TGraphBase> ReadBack(const Bytes& bytes) {
  platform::BinaryReader r(bytes);
  auto element = ReadListElement(r);
  EXPECT_TRUE(r.AtEnd());
  return element;
}

// Gives the raw bytes of the values, four per float, so a test can build expected records or
// overwrite a coordinate inside a stored one.
Bytes Floats(std::initializer_list<float> values) {
  platform::BinaryWriter w;
  for (const float v : values)
    w.WriteSingle(v);
  return w.Data();
}

// The header shared by the stored kinds is 34 bytes: a four-byte id, six floats for the two
// points, a two-byte state word and a four-byte layer index, low byte first. Here the state is
// 0x0081 and the index is 2, because the list already holds a layer at index 0 before the two are
// added. Changing the order or a width makes existing records unreadable.
TEST(ElementStreamTest, ALineRecordIsByteExact) {
  TLayerList list;
  list.Add(std::make_unique<TLayer>(1, "one", clRed, TPenStyle::psSolid, 1, true, false));
  const int two =
      list.Add(std::make_unique<TLayer>(2, "two", clRed, TPenStyle::psSolid, 1, true, false));
  TGBLine line(1, 2, 3, 4, 5, 6, nullptr, list.Get(two));
  line.SetState(sfArrow, true);
  Bytes expected = {0x03, 0, 0, 0};
  const Bytes floats = Floats({1, 2, 3, 4, 5, 6});
  expected.insert(expected.end(), floats.begin(), floats.end());
  expected.insert(expected.end(), {0x81, 0x00, 0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(StoredBytes(line), expected);
}

// Sizes are the 34-byte header plus what the kind adds. A polyline adds a four-byte count and 12
// bytes per point, so three points give 34 + 4 + 36 = 74. An arc adds a 12-byte centre and three
// doubles, 34 + 12 + 24 = 70. Kind 118 holds 18 plain lines and two cylinders, each cylinder being
// a group of 38 bytes with two circles of 70.
TEST(ElementStreamTest, RecordSizesFollowTheirKind) {
  struct Case {
    int32_t id;
    size_t size;
  };
  for (const Case& c :
       {Case{4, 74}, Case{5, 70}, Case{6, 70}, Case{101, 142}, Case{104, 70}, Case{110, 34},
        Case{127, 34}, Case{118, 34 + 4 + 18 * 34 + 2 * (38 + 2 * 70)}}) {
    EXPECT_EQ(StoredBytes(*Sample(c.id)).size(), c.size) << c.id;
  }
  // Without points or members the count is still written, so the record is 34 + 4 = 38 bytes and
  // not a bare header.
  TGBPLine empty(nullptr);
  EXPECT_EQ(StoredBytes(empty).size(), 38u);
  TGBExGroup none(nullptr);
  EXPECT_EQ(StoredBytes(none).size(), 38u);
}

TEST(ElementStreamTest, EveryKindReadsBackAsItsOwnClass) {
  for (const int32_t id : AllIds()) {
    const auto sample = Sample(id);
    ASSERT_NE(sample, nullptr) << id;
    ASSERT_EQ(sample->ObjectID(), id);
    const Bytes bytes = StoredBytes(*sample);
    const auto read = ReadBack(bytes);
    EXPECT_EQ(read->ObjectID(), id);
    EXPECT_EQ(read->className(), sample->className());
    // Arcs rebuild their end points, but a record read once reads back the same.
    const Bytes again = StoredBytes(*read);
    // The first copy is compared by size alone, since rebuilt end points may change its bytes. The
    // second trip starts from rebuilt points and has to be stable to the byte.
    EXPECT_EQ(again.size(), bytes.size());
    EXPECT_EQ(StoredBytes(*ReadBack(again)), again) << id;
  }
}

TEST(ElementStreamTest, ReadBackKeepsGeometryButNotTheSideFields) {
  const auto circle = ReadBack(StoredBytes(*Sample(6)));
  const auto& c = dynamic_cast<const TGBCircle&>(*circle);
  EXPECT_EQ(c.LineList().size(), 36u);
  // The stored centre and radius rebuild the circle, and P1 then lies on it at 0 degrees, whereas
  // a circle built live has both end points at its centre.
  ExpectAt(c.P1(), 6, 1, 1);

  const auto feed = ReadBack(StoredBytes(*Sample(110)));
  EXPECT_EQ(dynamic_cast<const TGBExCncF&>(*feed).Value(), 0);

  auto marker = std::make_unique<TGBExMaschineZero>(0, 0, 0, nullptr);
  marker->SetCaption("V0");
  marker->SetTextM("m");
  marker->SetN(12);
  const auto zero = ReadBack(StoredBytes(*marker));
  EXPECT_EQ(dynamic_cast<const TGBExMaschineZero&>(*zero).Caption(), "");
  EXPECT_EQ(zero->TextM(), "");
  EXPECT_EQ(zero->N(), 0);
  EXPECT_NE(zero->State() & sfTextM, 0);  // the flag is part of the state word

  const auto sim = ReadBack(StoredBytes(*Sample(118)));
  const auto& model = dynamic_cast<TGBExSim&>(*sim);
  EXPECT_EQ(model.GroupList().size(), 20u);
  // The twenty members come back, but Tool() is not linked to the last of them, so code that works
  // on a read model has to cope with a null tool.
  EXPECT_EQ(model.Tool(), nullptr);

  const auto g02 = ReadBack(StoredBytes(*Sample(104)));
  const auto& arc = dynamic_cast<const TGBExG02&>(*g02);
  EXPECT_NE(arc.LineList().back()->State() & sfArrow, 0);
  ExpectAt(arc.P2(), 0, -10);
}

// The tool setters normally replace the last member. With no tool linked they must neither remove
// nor append one, so the count stays at 20, while the new diameter is still remembered.
TEST(ElementStreamTest, AReadModelWithoutAToolLeavesItsMembersAlone) {
  auto sim = ReadBack(StoredBytes(*Sample(118)));
  auto& model = dynamic_cast<TGBExSim&>(*sim);
  model.SetToolDiameter(10, nullptr);
  model.SetToolHeight(30, nullptr);
  model.CleanUp(nullptr);
  EXPECT_EQ(model.GroupList().size(), 20u);
  EXPECT_EQ(model.ToolDiameter(), 10);
}

TEST(ElementStreamTest, AReadModelTakesItsLayersFromTheList) {
  // A live model keeps the layers it was built with; a read one has none
  // but the list's.
  TLayerList list;
  auto sim = ReadBack(StoredBytes(*Sample(118)));
  // A fresh list already has a layer at index 0, which is what both the first line and the last
  // cylinder of the model resolve to.
  ASSERT_NE(list.Get(0), nullptr);
  sim->SetLayerList(&list);
  const auto& model = dynamic_cast<TGBExSim&>(*sim);
  EXPECT_EQ(model.GroupList().front()->Layer(), list.Get(0));
  EXPECT_EQ(model.GroupList().back()->Layer(), list.Get(0));
}

TEST(ElementStreamTest, AReadMarkerTakesItsLayerFromTheListAtItsStoredIndex) {
  TLayerList list;
  list.Add(std::make_unique<TLayer>(1, "Marks", clRed, TPenStyle::psSolid, 1, true, false));
  TLayer* const marks = list.Get("Marks");
  // The marker's layer must not sit at index 0, or a reader that lost the stored index and fell
  // back to the first layer would pass unnoticed.
  ASSERT_NE(list.IndexOf(marks), 0);
  TGBExWorkPieceZero live(1, 2, 3, nullptr, marks, marks, marks);
  auto read = ReadBack(StoredBytes(live));
  read->SetLayerList(&list);
  EXPECT_EQ(read->Layer(), marks);
}

// Two readers word their refusal differently: the list reader puts the id in quotes, the group
// reader does not. The ids 8, 100 and 128 lie just outside the stored ranges. The 30 zero bytes
// after the id complete a 34-byte header, so the refusal is due to the id and not to a short
// stream.
TEST(ElementStreamTest, UnknownIdsAreRefusedWithTheReadersMessage) {
  for (const int32_t id : {8, 128, 0, -1, 100}) {
    platform::BinaryWriter w;
    w.WriteInt32(id);
    w.WriteBytes(Bytes(30, 0));
    platform::BinaryReader r(w.Data());
    EXPECT_EQ(
        MessageOf([&] { ReadListElement(r); }),
        "Detect unknown obj id >> '" + std::to_string(id) + "' << in TView3DList.Load routine!");
  }
  // A group reads back fewer kinds than the list does: these 17 of the 34 stored ids. Add and
  // Store take any sample, so a group holding, say, kind 110 can be written but is refused on
  // reading.
  const std::vector<int32_t> accepted = {1,   2,   3,   4,   5,   6,   7,   101, 102,
                                         103, 104, 105, 116, 117, 119, 125, 126};
  for (const int32_t id : AllIds()) {
    TGBExGroup group(nullptr);
    group.Add(Sample(id));
    platform::BinaryReader r(StoredBytes(group));
    const bool ok = std::find(accepted.begin(), accepted.end(), id) != accepted.end();
    const std::string message = MessageOf([&] { ReadListElement(r); });
    if (ok)
      EXPECT_EQ(message, "no exception") << id;
    else
      EXPECT_EQ(message, "Detect unknown obj id >> " + std::to_string(id) +
                             " << in TGBExGroup.Load routine!");
  }
}

TEST(ElementStreamTest, EveryTruncatedRecordIsRefused) {
  for (const int32_t id : AllIds()) {
    const Bytes bytes = StoredBytes(*Sample(id));
    // Tries each proper prefix, from the empty stream up to one byte short. The full length is
    // left out because that record is valid.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      platform::BinaryReader r(
          Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
      EXPECT_THROW(ReadListElement(r), platform::Exception) << id << " cut at " << cut;
    }
  }
}

// In these kinds the count follows the 34-byte header, so the test keeps that much, writes its own
// count and adds 200 bytes. A count of 1000 looks harmless, but 1000 points of 12 bytes would need
// 12000, far more than remain. The count therefore has to be checked against the remaining bytes
// before any storage is reserved.
TEST(ElementStreamTest, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
  for (const int32_t id : {4, 7, 101, 117}) {
    const Bytes bytes = StoredBytes(*Sample(id));
    for (const int32_t count : {std::numeric_limits<int32_t>::max(), -1, 1000}) {
      platform::BinaryWriter w;
      w.WriteBytes(Bytes(bytes.begin(), bytes.begin() + 34));
      w.WriteInt32(count);
      w.WriteBytes(Bytes(200, 0));
      platform::BinaryReader r(w.Data());
      // Declared after the reader, so that building the input is not part of what is watched.
      const test::AllocationWatch watch;
      EXPECT_THROW(ReadListElement(r), platform::EStreamError) << id << " " << count;
      EXPECT_LT(watch.Largest(), 4096u);
    }
  }
}

// Depth counts the innermost empty group, so a depth of 1 does no wrapping and 3 wraps twice. Each
// level adds 38 bytes, which makes 32 levels 1216 bytes long.
Bytes NestedGroups(int depth) {
  auto group = std::make_unique<TGBExGroup>(nullptr);
  for (int i = 1; i < depth; ++i) {
    auto outer = std::make_unique<TGBExGroup>(nullptr);
    outer->Add(std::move(group));
    group = std::move(outer);
  }
  return StoredBytes(*group);
}

TEST(ElementStreamTest, GroupsNestAtMostThirtyTwoDeep) {
  EXPECT_NO_THROW(ReadBack(NestedGroups(32)));
  for (const int depth : {33, 100}) {
    platform::BinaryReader r(NestedGroups(depth));
    EXPECT_THROW(ReadListElement(r), platform::EStreamError) << depth;
  }
}

TEST(ElementStreamTest, NonFiniteRecordValuesAreRefused) {
  Bytes arc = StoredBytes(*Sample(5));
  platform::BinaryWriter radius;
  radius.WriteDouble(std::numeric_limits<double>::quiet_NaN());
  // Offset 46 is the radius: the 34-byte header plus the 12 bytes of the centre.
  std::copy(radius.Data().begin(), radius.Data().end(), arc.begin() + 46);
  platform::BinaryReader r(arc);
  EXPECT_THROW(ReadListElement(r), platform::EStreamError);

  Bytes poly = StoredBytes(*Sample(4));
  const Bytes inf = Floats({std::numeric_limits<float>::infinity()});
  std::copy(inf.begin(), inf.end(), poly.begin() + 38 + 12 + 4);  // second point's y
  platform::BinaryReader rp(poly);
  EXPECT_THROW(ReadListElement(rp), platform::EStreamError);

  // Finite points beyond the limits are refused by the segments they build.
  Bytes far = StoredBytes(*Sample(4));
  const Bytes big = Floats({3e10f});
  std::copy(big.begin(), big.end(), far.begin() + 38);
  platform::BinaryReader rf(far);
  // The error type differs from the cases above: 3e10 is a valid float, so the stream check lets
  // it through and the coordinate check of the segment raises ECoordError.
  EXPECT_THROW(ReadListElement(rf), ECoordError);
}

}  // namespace
}  // namespace nelvo::view
