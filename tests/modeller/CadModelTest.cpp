/*
 * Exercises a CAD model that owns named lists of drawing elements and shows them in a 3D view. The
 * fixture builds seven elements in two lists, and the cases address them by a flat index that runs
 * through the lists in order. Selections gather raw element pointers, so deleting, clearing or
 * reloading lists must drop those pointers and tell outside holders first. The last cases store
 * the model, load it back and damage the bytes, where failure is an EStreamError and not a return
 * code.
 */
#include "modeller/CadModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "tests/view/View3DTestSupport.h"
#include "view/ElementStream.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/LayerList.h"

namespace nelvo::modeller {
namespace {

using nelvo::test::MessageOf;
using test::Bytes;

// Per element, in flat order: list name, class and first point (an arc's
// centre, since a circle read back has its ends on the circle).
std::vector<std::string> Shape(const TCADModel& model) {
  std::vector<std::string> shape;
  for (const auto& list : model.GeoList()) {
    for (const auto& e : list->List()) {
      const auto* arc = dynamic_cast<const view::TGBArc*>(e.get());
      const view::TVector& p = arc ? arc->M() : e->P1();
      shape.push_back(list->Name() + " " + std::to_string(e->ObjectID()) + " " +
                      std::to_string(p.x()) + "," + std::to_string(p.y()));
    }
  }
  return shape;
}

// A CAD model in a view, with a list "A" of a line, an arc of radius 2 and
// a circle, and a list "B" of a feed move, a polyline and two more lines.
class CadModelTest : public ::testing::Test {
protected:
  // The view is created and bound before the lists, so CreateGeoList also enters them in the view.
  // Adding the elements in this order fixes their flat indexes: 0 to 2 in A, 3 to 6 in B.
  CadModelTest() {
    for (int i = 1; i <= 3; ++i) {
      Layers.Add(std::make_unique<view::TLayer>(i, "L" + std::to_string(i), view::clRed,
                                                view::TPenStyle::psSolid, 1, true, false));
    }
    View = std::make_unique<view::TView3DCore>(Host, 400, 300);
    Model = std::make_unique<TCADModel>(nullptr, &Layers, nullptr);
    Model->SetView3D(View.get());
    A = Model->CreateGeoList("A");
    B = Model->CreateGeoList("B", view::TImportType::itHPGL);
    view::TLayer* layer = Layers.Get(3);
    Line = add(*A, std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, layer));
    Arc = add(*A, std::make_unique<view::TGBArc>(0, 0, 0, 2.0, 0, 90, nullptr, layer));
    Circle = add(*A, std::make_unique<view::TGBCircle>(5, 5, 0, 3.0, nullptr, layer));
    Feed = add(*B, std::make_unique<view::TGBExG01>(0, 0, 0, 0, 5, 0, nullptr, layer));
    Poly = add(*B, std::make_unique<view::TGBPolyLine>(nullptr));
    add(*B, std::make_unique<view::TGBLine>(1, 1, 0, 2, 2, 0, nullptr, layer));
    Last = add(*B, std::make_unique<view::TGBLine>(3, 3, 0, 4, 4, 0, nullptr, layer));
  }
  // Takes the raw pointer before the move, since the unique_ptr is empty afterwards. The list owns
  // the element from then on.
  static view::TGraphBase* add(view::TView3DList& list, std::unique_ptr<view::TGraphBase> e) {
    view::TGraphBase* raw = e.get();
    list.Add(std::move(e));
    return raw;
  }

  // The order of these members matters: the model is destroyed first, then the view it is bound
  // to, and the layers and host that both were given go last.
  view::TestViewHost Host;
  view::TLayerList Layers;
  std::unique_ptr<view::TView3DCore> View;
  std::unique_ptr<TCADModel> Model;
  view::TView3DList* A = nullptr;
  view::TView3DList* B = nullptr;
  // Not owned here. These point into A and B and dangle as soon as the list concerned is deleted,
  // cleared or reloaded, or the model is reset.
  view::TGraphBase *Line, *Arc, *Circle, *Feed, *Poly, *Last;
};

TEST_F(CadModelTest, FlatIndexesCountThroughTheListsInOrder) {
  EXPECT_EQ(Model->IndexOf(Line), 0);
  EXPECT_EQ(Model->IndexOf(Feed), 3);
  // B starts at 3 because A holds three elements, so the last of its four has index 3 + 3 = 6, and
  // 7 is the first index beyond the end.
  EXPECT_EQ(Model->IndexOf(Last), 6);
  EXPECT_EQ(Model->GetByIndex(3), Feed);
  EXPECT_EQ(Model->GetByIndex(6), Last);
  EXPECT_EQ(Model->GetByIndex(7), nullptr);
  EXPECT_EQ(Model->GetByIndex(-1), nullptr);
  view::TGBLine stranger(0, 0, 0, 1, 1, 1, nullptr, nullptr);
  EXPECT_EQ(Model->IndexOf(&stranger), -1);
  EXPECT_EQ(TCADModel(nullptr).GetByIndex(0), nullptr);

  EXPECT_EQ(Model->GetIndex(B), 1);
  view::TView3DList foreign;
  EXPECT_EQ(Model->GetIndex(&foreign), -1);
  // A list of the right class that the model does not hold gives -1, but an object of another
  // class is a mistake of the caller and throws.
  EXPECT_EQ(MessageOf([&] { Model->GetIndex(&Layers); }), "Wrong Instance Type");
  EXPECT_EQ(A->Parent(), Model.get());
  EXPECT_EQ(B->ImportType(), view::TImportType::itHPGL);
  EXPECT_EQ(View->GetCount(), 2);
}

TEST_F(CadModelTest, SelectionsTakeTheirKindsAndWhatDerivesFromThem) {
  using Taken = std::vector<view::TGraphBase*>;
  struct Case {
    const char* name;
    void (TCADModel::*select)();
    Taken expected;
  };
  // Expected elements stand in flat order. The feed move counts as a line and the circle as an
  // arc, but SelectCircle does not take the plain arc in return.
  const std::vector<Case> cases = {
      {"line", &TCADModel::SelectLine, {Line, Feed, B->Get(2), Last}},
      {"arc", &TCADModel::SelectArc, {Arc, Circle}},
      {"circle", &TCADModel::SelectCircle, {Circle}},
      {"pline", &TCADModel::SelectPLine, {Poly}},
  };
  for (const Case& c : cases) {
    // Selections add to what is already selected, so each case has to start from an empty one.
    Model->DeSelectAll();
    (Model.get()->*c.select)();
    EXPECT_EQ(Model->SelectList, c.expected) << c.name;
    for (view::TGraphBase* e : c.expected)
      EXPECT_TRUE(e->State() & view::sfSelected) << c.name;
  }
  Model->DeSelectAll();
  EXPECT_TRUE(Model->SelectList.empty());
  EXPECT_FALSE(Circle->State() & view::sfSelected);

  // Both limits are inclusive: the arc of radius 2 is found with 2 as minimum and maximum, while
  // the circle of radius 3 stays out.
  Model->SelectArcByRMinMax(2.0, 2.0);
  EXPECT_EQ(Model->SelectList, Taken{Arc});
  Model->SelectLine();
  Model->SelectLine();
  // Repeats are kept: one arc plus twice the four lines makes nine entries for five different
  // elements.
  EXPECT_EQ(Model->SelectList.size(), 9u);
  // What the view shows selected, each once.
  Model->SelectView();
  EXPECT_EQ(Model->SelectList, (Taken{Line, Arc, Feed, B->Get(2), Last}));
  // Replaces the selection instead of adding to it; otherwise the five entries from before would
  // bring the total to twelve.
  Model->SelectAll();
  EXPECT_EQ(Model->SelectList.size(), 7u);
}

TEST_F(CadModelTest, StateLabelsAndTheViewsSelectionEvent) {
  Model->SetState(sfCadActive, false);
  EXPECT_FALSE(A->Active());
  EXPECT_FALSE(B->Active());
  Model->SetState(sfCadActive, true);
  EXPECT_TRUE(A->Active() && B->Active());

  Model->SetShowLabel(false);
  EXPECT_EQ(Line->TextM(), "1");
  // Last is the seventh element of the model but reads "2", like the place of its list B counted
  // from one. The texts are set even though labels are switched off.
  EXPECT_EQ(Last->TextM(), "2");
  EXPECT_TRUE(Last->State() & view::sfTextM);

  // Binding the model to the view installed this handler. It stays without effect until
  // SetSelection(true), which the unchanged and then rising repaint counts show.
  ASSERT_TRUE(View->OnChangeSelectionCAD);
  const int before = Host.Repaints;
  View->OnChangeSelectionCAD(Line);
  EXPECT_EQ(Host.Repaints, before);
  Model->SetSelection(true);
  View->OnChangeSelectionCAD(Line);
  EXPECT_GT(Host.Repaints, before);

  // A second model bound later keeps the event when the first one goes.
  TCADModel other(nullptr);
  // The later model takes over the view's event, so the destructor of the first may withdraw its
  // own lists but must not clear the handler. A, B and the element pointers dangle after the
  // reset.
  other.SetView3D(View.get());
  Model.reset();
  EXPECT_TRUE(View->OnChangeSelectionCAD);
  EXPECT_EQ(View->GetCount(), 0);
  {
    TCADModel last(nullptr);
    last.SetView3D(View.get());
    // Binding to the same view again must not enter anything twice: the list created next is
    // counted once.
    last.SetView3D(View.get());
    last.CreateGeoList("x");
    EXPECT_EQ(View->GetCount(), 1);
  }
  // The event now belonged to the model that has just gone, so it is cleared, although "other" is
  // still bound to the view.
  EXPECT_FALSE(View->OnChangeSelectionCAD);
  EXPECT_EQ(View->GetCount(), 0);
}

TEST_F(CadModelTest, DeletingAListLetsItsReferencesGoFirst) {
  std::vector<std::string> forgotten;
  Model->OnForgetGeometry = [&forgotten](const view::TView3DList& list) {
    // Records the element count at the time of the call. "A:3" therefore proves that the list is
    // still filled when holders are told to let go.
    forgotten.push_back(list.Name() + ":" + std::to_string(list.GetCount()));
  };
  view::TView3DList foreign;
  // A refused deletion has its own code, 2 for a list of another owner and 3 for a model without a
  // view. In both cases the lists stay and nobody is notified.
  EXPECT_EQ(Model->DeleteGeoList(&foreign), 2);
  EXPECT_EQ(Model->GetCount(), 2);
  TCADModel viewless(nullptr);
  EXPECT_EQ(viewless.DeleteGeoList(viewless.CreateGeoList("v")), 3);
  EXPECT_EQ(viewless.GetCount(), 1);
  EXPECT_TRUE(forgotten.empty());

  // Leaves six elements selected from both lists. Deleting A must take Line, Arc and Circle out
  // and keep the three from B in their order.
  Model->SelectArc();
  Model->SelectLine();
  EXPECT_EQ(Model->DeleteGeoList(A), 0);
  EXPECT_EQ(forgotten, std::vector<std::string>{"A:3"});
  EXPECT_EQ(Model->GetCount(), 1);
  EXPECT_EQ(View->GetCount(), 1);
  // No selection points at a freed element.
  EXPECT_EQ(Model->SelectList, (std::vector<view::TGraphBase*>{Feed, B->Get(2), Last}));
  Model->Clear();
  EXPECT_EQ(forgotten.back(), "B:4");
  EXPECT_TRUE(Model->SelectList.empty());
  EXPECT_EQ(View->GetCount(), 0);
}

TEST_F(CadModelTest, TheRecordRoundTripsAndDamageFailsCleanly) {
  TCADModel empty(nullptr);
  // Thirteen bytes is the whole record of a model without lists. The last four are the list count,
  // at offset 9, which the damaged record further down relies on.
  EXPECT_EQ(test::StoredBytes(empty),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0}));

  Model->SetShowLabel(true);
  const Bytes record = test::StoredBytes(*Model);
  // A second view for the loaded model, so that its two lists are not mixed up with the two
  // already counted in View.
  view::TView3DCore other(Host, 400, 300);
  platform::BinaryReader r(record);
  const std::unique_ptr<TCADModel> loaded = TCADModel::Load(nullptr, r, &other, &Layers);
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(loaded->GetCount(), 2);
  EXPECT_TRUE(loaded->ShowLabel());
  EXPECT_EQ(other.GetCount(), 2);
  EXPECT_EQ(loaded->Get(1)->Name(), "B");
  EXPECT_EQ(loaded->Get(1)->Parent(), loaded.get());
  EXPECT_EQ(loaded->GetByIndex(6)->P2().x(), 4.0f);
  EXPECT_EQ(loaded->GetByIndex(1)->ObjectID(), Arc->ObjectID());
  EXPECT_EQ(loaded->GetByIndex(0)->Layer(), Layers.Get(3));
  EXPECT_EQ(Shape(*loaded), Shape(*Model));

  // LoadData replaces the lists, telling their references first.
  std::vector<std::string> forgotten;
  Model->OnForgetGeometry = [&forgotten](const view::TView3DList& list) {
    forgotten.push_back(list.Name());
  };
  Model->SelectAll();
  EXPECT_EQ(test::LoadDataOf(*Model, record), 0);
  EXPECT_EQ(forgotten.size(), 2u);
  EXPECT_TRUE(Model->SelectList.empty());
  // Two and not four: the replaced lists left the view before or while the loaded ones entered it.
  EXPECT_EQ(View->GetCount(), 2);
  EXPECT_EQ(Shape(*Model), Shape(*loaded));

  const std::unique_ptr<TCADModel> copy = TCADModel::Copy(Model.get());
  EXPECT_EQ(Shape(*copy), Shape(*loaded));
  EXPECT_NE(copy->Get(0), Model->Get(0));
  // The copy has lists of its own and is not shown in the view of its source, so the count there
  // is unchanged.
  EXPECT_EQ(View->GetCount(), 2);
  EXPECT_EQ(MessageOf([] { TCADModel::Copy(nullptr); }),
            "Undefined instance of Cadmodel in copy constructor");

  for (size_t n = 0; n < record.size(); ++n) {
    TCADModel target(nullptr);
    // LoadData lets the stream error through, and it must do so for each prefix of the record, the
    // empty one included.
    platform::BinaryReader cut(test::Cut(record, n));
    EXPECT_THROW(target.LoadData(cut), platform::EStreamError) << n;
  }
  Bytes huge = test::Cut(record, 9);
  test::AppendInt32(huge, 0x7FFFFFFF);
  // Puts 187 zero bytes behind the huge list count, so the loader finds data to read and cannot
  // fail merely because the record ends there.
  huge.resize(200, 0);
  TCADModel target(nullptr);
  platform::BinaryReader damaged(huge);
  const nelvo::test::AllocationWatch watch;
  EXPECT_THROW(target.LoadData(damaged), platform::EStreamError);
  EXPECT_LT(watch.Largest(), 4096u);
}

// An element the lists do not know is damage of the record like any other:
// a caller that catches the stream error catches it, with the list's text.
TEST(CadModelRecordTest, UnknownElementIdIsAStreamError) {
  TCADModel model(nullptr);
  view::TView3DList* list = model.CreateGeoList("A");
  // The record of the model with an empty list ends where the first element will be written, so
  // its size is the offset of that element's id.
  const size_t element = test::StoredBytes(model).size();
  list->Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, nullptr));
  Bytes record = test::StoredBytes(model);
  // Guards this reasoning about the offset. If the layout changes, the case stops here instead of
  // damaging some other byte.
  ASSERT_EQ(record[element], view::ObjID_Line) << "the element's id follows the empty list";
  record[element] = 99;
  const std::string text = "Detect unknown obj id >> '99' << in TView3DList.Load routine!";
  platform::BinaryReader loading(record);
  EXPECT_EQ(MessageOf<platform::EStreamError>([&] { TCADModel::Load(nullptr, loading, nullptr); }),
            text);
  // The same error has to arrive through LoadData as well as through the static Load, with an
  // identical text.
  TCADModel target(nullptr);
  EXPECT_EQ(MessageOf<platform::EStreamError>([&] { test::LoadDataOf(target, record); }), text);
}

}  // namespace
}  // namespace nelvo::modeller
