/*
 * Checks a single layer: its defaults, byte record, events, copies and settings keys. Stored and
 * Loaded turn a layer into bytes and back, so tests can compare whole layers or damage chosen
 * bytes before loading. RecordEvents connects a log to the layer's handlers, and comparing that
 * log shows which changes are announced, in what order, and which stay silent. The name stands
 * near the front of the record, so the offsets of the fields behind it shift with its length.
 */
#include "view/Layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/platform/AllocationWatch.h"
#include "view/LayerStyles.h"

namespace nelvo::view {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Stored(const TLayer& layer) {
  platform::BinaryWriter w;
  layer.Store(w);
  return w.Data();
}

std::unique_ptr<TLayer> Loaded(const Bytes& bytes) {
  platform::BinaryReader r(bytes);
  return TLayer::Load(r);
}

// Sets every event of the layer to append its name and argument to log.
void RecordEvents(TLayer& layer, std::vector<std::string>& log) {
  // The handlers refer to the caller's log, so it must still exist whenever a setter runs on this
  // layer or on a copy that took the handlers over.
  layer.OnLayerChanged = [&log](TLayer&) { log.push_back("changed"); };
  layer.OnLayerIDChange = [&log](TLayer&, int32_t id) {
    log.push_back("id " + std::to_string(id));
  };
  layer.OnPenStyleChange = [&log](TLayer&, TPenStyle s) {
    log.push_back("style " + std::to_string(static_cast<int>(s)));
  };
  layer.OnLayerNameChange = [&log](TLayer&, const std::string& n) { log.push_back("name " + n); };
  layer.OnLayerColorChange = [&log](TLayer&, TColor c) {
    log.push_back("color " + ColorToString(c));
  };
  layer.OnLayerSelColorChange = [&log](TLayer&, TColor c) {
    log.push_back("selcolor " + ColorToString(c));
  };
  layer.OnLayerWidthChange = [&log](TLayer&, int32_t w) {
    log.push_back("width " + std::to_string(w));
  };
  layer.OnLayerFrozenChange = [&log](TLayer&, bool f) {
    log.push_back(std::string("frozen ") + (f ? "1" : "0"));
  };
  layer.OnLayerVisibleChange = [&log](TLayer&, bool v) {
    log.push_back(std::string("visible ") + (v ? "1" : "0"));
  };
}

TEST(LayerTest, NewLayersHaveTheirDefaults) {
  const TLayer plain;
  EXPECT_EQ(plain.ClassId(), TModellerClassType::ctTLayer);
  EXPECT_EQ(plain.ID(), 0);
  EXPECT_EQ(plain.Name(), "undefined");
  EXPECT_EQ(plain.Pen(), (TPen{clBlue, 1, TPenStyle::psSolid, TPenMode::pmCopy}));
  EXPECT_EQ(plain.SelPen(), plain.Pen());
  EXPECT_TRUE(plain.Visible());
  EXPECT_FALSE(plain.Frozen());
  EXPECT_FALSE(plain.isActive());
  EXPECT_EQ(plain.Parent(), nullptr);

  TLayer layer(3, "Default", clRed, TPenStyle::psDot, 2, false, true);
  EXPECT_EQ(layer.Pen(), (TPen{clRed, 2, TPenStyle::psDot, TPenMode::pmCopy}));
  // The selection pen takes only the colour from the constructor arguments; width 2 and the dotted
  // style stay with the normal pen.
  EXPECT_EQ(layer.SelPen(), (TPen{clRed, 1, TPenStyle::psSolid, TPenMode::pmCopy}));
  EXPECT_FALSE(layer.Visible());
  EXPECT_TRUE(layer.Frozen());
  EXPECT_EQ(layer.ReadPenColor(), clRed);
  EXPECT_EQ(layer.ReadWidth(), 2);
  EXPECT_EQ(layer.ReadPenStyle(), TPenStyle::psDot);

  layer.SetState(sfActive | sfImport, true);
  EXPECT_TRUE(layer.isActive());
  // Clearing one flag must leave the others set, so sfImport is all that remains of the state.
  layer.SetState(sfActive, false);
  EXPECT_FALSE(layer.isActive());
  EXPECT_EQ(layer.State(), sfImport);
}

TEST(LayerTest, StoresItsExactRecordAndLoadsItBack) {
  TLayer layer(3, "Default", clRed, TPenStyle::psDot, 2, true, false);
  // The order is class tag, name length, name, id, frozen, visible, then colour, width and style
  // of the pen, the same three for the selection pen, and two bytes of state. Numbers are stored
  // lowest byte first. Seven characters make 31 + 7 = 38 bytes. The pen mode has no place in the
  // record.
  const Bytes expected = {0x04, 0x07, 0x00, 0x00, 0x00, 'D',  'e',  'f',  'a',  'u',
                          'l',  't',  0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x00,
                          0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0xFF, 0x00, 0x00,
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Stored(layer), expected);

  layer.SetSelColor(clLime);
  // The selection pen now differs from the normal one in each stored field, so a load that mixed
  // the two up would fail the comparisons below.
  layer.SelPen().Width = 4;
  layer.SelPen().Style = TPenStyle::psDashDotDot;
  layer.SetState(sfImport | 0x8000, true);
  layer.SetFrozen(true);
  layer.SetVisible(false);
  layer.SetID(-12);
  const auto back = Loaded(Stored(layer));
  EXPECT_EQ(back->ClassId(), TModellerClassType::ctTLayer);
  EXPECT_EQ(back->Name(), "Default");
  EXPECT_EQ(back->ID(), -12);
  EXPECT_TRUE(back->Frozen());
  EXPECT_FALSE(back->Visible());
  EXPECT_EQ(back->Pen(), layer.Pen());
  EXPECT_EQ(back->SelPen(), layer.SelPen());
  EXPECT_EQ(back->State(), 0x8002);
  // Handlers are not part of the record, so a loaded layer starts without them and has to be
  // connected again.
  EXPECT_FALSE(back->OnLayerChanged);
}

TEST(LayerTest, NamesAreStoredInTheWindowsCodePage) {
  const TLayer layer(1, "Gr\u00F6\u00DFe \u03A9", clRed, TPenStyle::psSolid, 1, true, false);
  const Bytes bytes = Stored(layer);
  // Seven characters become seven bytes, one each; in UTF-8 the same name would take ten. The
  // length field counts the stored bytes.
  ASSERT_EQ(bytes.size(), 31u + 7);
  EXPECT_EQ(bytes[1], 7);
  // The literal is split because the hex escape would otherwise take the following e as another
  // digit. The omega has no place in the code page and is stored as a question mark, which the
  // load cannot undo.
  EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 12),
            "Gr\xF6\xDF"
            "e ?");
  EXPECT_EQ(Loaded(bytes)->Name(), "Gr\u00F6\u00DFe ?");
}

TEST(LayerTest, LoadTakesTagFlagsAndStateAsStoredButNoUnknownStyle) {
  // The name is one character long, which puts the id at byte 6, frozen at 10, the pen style at 20
  // and the selection pen style at 29.
  Bytes bytes = Stored(TLayer(5, "L", clRed, TPenStyle::psDot, 2, true, false));
  bytes[0] = 9;     // class tag
  bytes[10] = 7;    // frozen: any byte but 0 is true
  bytes[20] = 200;  // pen style
  bytes[29] = 6;    // selection pen style
  const auto layer = Loaded(bytes);
  EXPECT_EQ(layer->ClassId(), TModellerClassType::ctTLayerAssignmentList);
  EXPECT_TRUE(layer->Frozen());
  // Style 200 is unknown and falls back to solid, while 6 is accepted as psInsideFrame. The
  // unusual tag 9 is kept as it was stored.
  EXPECT_EQ(layer->PenStyle(), TPenStyle::psSolid);
  EXPECT_EQ(layer->SelPen().Style, TPenStyle::psInsideFrame);
}

TEST(LayerTest, DamagedRecordsAreRefused) {
  const Bytes whole = Stored(TLayer(3, "Default", clRed, TPenStyle::psDot, 2, true, false));
  // No field is optional: each length from 0 to 37 of the 38 bytes has to throw, and no partly
  // filled layer is returned.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_THROW(Loaded(part), platform::EStreamError) << cut;
  }
  struct Case {
    const char* what;
    Bytes length;
  };
  // The name starts at byte 5 of 38, so 33 bytes follow the length. 0x22 is 34, the smallest
  // length that cannot fit.
  const Case lengths[] = {
      {"huge", {0xFF, 0xFF, 0xFF, 0x7F}},
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"one past the end", {0x22, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : lengths) {
    Bytes bytes = whole;
    std::copy(c.length.begin(), c.length.end(), bytes.begin() + 1);
    const test::AllocationWatch watch;
    EXPECT_THROW(Loaded(bytes), platform::EStreamError) << c.what;
    // The length has to be checked before space for the name is reserved, otherwise the huge value
    // would ask for about 2 GB.
    EXPECT_LT(watch.Largest(), 4096u) << c.what;
  }
}

TEST(LayerTest, SettersRaiseTheirEventThenLayerChanged) {
  struct Case {
    std::function<void(TLayer&)> change;
    std::vector<std::string> events;
  };
  // A setter for one field raises its own event first and the general one second. SetPen raises
  // just the general one, whatever fields differ. SetSelPen, Assign, Clear and writing through
  // Pen() are silent, so code that uses them must announce the change itself if others depend on
  // it.
  const Case cases[] = {
      {[](TLayer& l) { l.SetID(8); }, {"id 8", "changed"}},
      {[](TLayer& l) { l.SetName("Kontur"); }, {"name Kontur", "changed"}},
      {[](TLayer& l) { l.SetColor(clBlack); }, {"color clBlack", "changed"}},
      {[](TLayer& l) { l.SetSelColor(clLime); }, {"selcolor clLime", "changed"}},
      {[](TLayer& l) { l.SetPenStyle(TPenStyle::psDash); }, {"style 1", "changed"}},
      {[](TLayer& l) { l.SetWidth(3); }, {"width 3", "changed"}},
      {[](TLayer& l) { l.SetFrozen(true); }, {"frozen 1", "changed"}},
      {[](TLayer& l) { l.SetVisible(false); }, {"visible 0", "changed"}},
      {[](TLayer& l) {
         l.SetPen(TPen{clAqua, 5, TPenStyle::psDot, TPenMode::pmXor});
       },
       {"changed"}},
      {[](TLayer& l) {
         l.SetSelPen(TPen{clAqua, 5, TPenStyle::psDot, TPenMode::pmXor});
       },
       {}},
      {[](TLayer& l) { l.Assign(TLayer(9, "Other", clNavy, TPenStyle::psDot, 4, false, true)); },
       {}},
      {[](TLayer& l) { l.Clear(); }, {}},
      {[](TLayer& l) { l.Pen().Mode = TPenMode::pmXor; }, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh layer, so neither values nor log entries carry over from the case
    // before.
    TLayer layer;
    std::vector<std::string> log;
    RecordEvents(layer, log);
    c.change(layer);
    EXPECT_EQ(log, c.events) << (c.events.empty() ? "silent" : c.events.front());
  }

  // Without handlers nothing is raised and nothing fails.
  TLayer bare;
  bare.SetColor(clRed);
  bare.SetPen(TPen{});
  // A default TPen is black and SetPen replaces the whole pen, so the red set just before is gone.
  EXPECT_EQ(bare.Color(), clBlack);
}

TEST(LayerTest, PensAreCopiedValues) {
  TLayer layer;
  TPen pen{clAqua, 5, TPenStyle::psDot, TPenMode::pmXor};
  layer.SetPen(pen);
  layer.SetSelPen(pen);
  // Changing the caller's pen afterwards must not reach the layer, and the two pens of the layer
  // must not share a colour either.
  pen.Color = clRed;
  EXPECT_EQ(layer.Color(), clAqua);
  EXPECT_EQ(layer.SelColor(), clAqua);
  EXPECT_EQ(layer.Pen().Mode, TPenMode::pmXor);
  layer.SetColor(clRed);
  EXPECT_EQ(layer.SelColor(), clAqua);
}

TEST(LayerTest, CopyKeepsEveryHandlerButTheSelectionColourOne) {
  TLayer source(4, "A", clRed, TPenStyle::psDot, 2, false, true);
  source.SetSelColor(clLime);
  source.SetState(sfActive, true);
  std::vector<std::string> log;
  // The handlers are connected after the source is set up, so the log holds only what the copy
  // raises later.
  RecordEvents(source, log);
  const auto copy = TLayer::Copy(source);
  EXPECT_EQ(Stored(*copy), Stored(source));
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_FALSE(copy->OnLayerSelColorChange);
  // Without its own handler on the copy, this change still raises the general event, which is why
  // the log begins with a lone "changed".
  copy->SetSelColor(clBlue);
  copy->SetName("B");
  copy->SetVisible(true);
  EXPECT_EQ(log,
            (std::vector<std::string>{"changed", "name B", "changed", "visible 1", "changed"}));
}

TEST(LayerTest, AssignAndClearKeepTheEvents) {
  TLayer layer;
  std::vector<std::string> log;
  RecordEvents(layer, log);
  TLayer source(4, "A", clRed, TPenStyle::psDot, 2, false, true);
  source.SetSelColor(clLime);
  source.SetState(sfImport, true);
  layer.Assign(source);
  EXPECT_EQ(Stored(layer), Stored(source));

  // Clear resets id, name, normal pen and both flags, but keeps the selection colour and the state
  // taken over from source. The name becomes "default", not the "undefined" of a new layer.
  layer.Clear();
  EXPECT_EQ(layer.ID(), 0);
  EXPECT_EQ(layer.Name(), "default");
  EXPECT_EQ(layer.Pen(), (TPen{clBlue, 1, TPenStyle::psSolid, TPenMode::pmCopy}));
  EXPECT_FALSE(layer.Frozen());
  EXPECT_TRUE(layer.Visible());
  EXPECT_EQ(layer.SelColor(), clLime);
  EXPECT_EQ(layer.State(), sfImport);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(layer.OnLayerChanged);
}

TEST(LayerTest, SettingsKeysWriteAndReadBack) {
  platform::IniFile ini;
  const TDefaultLayerStyle& grid = cDefaultLayerStyle[7];
  ASSERT_EQ(grid.LayerName, "GridXY");
  TLayer gridXY(1, grid.LayerName, grid.PenColor, grid.PenStyle, grid.PenWidth, true, false);
  TLayer black(2, "Background", clBlack, TPenStyle::psDashDot, 1, true, false);
  EXPECT_EQ(gridXY.WriteIni(ini, "View3D"), 0);
  EXPECT_EQ(black.WriteIni(ini, "View3D"), 0);
  // Each key starts with the layer's name, so several layers can share one section. Black is
  // written by name and the grey as a hex number; styles are written as their numeric values.
  EXPECT_EQ(ini.GetText(),
            "[View3D]\nGridXY.Color=$004B4B4B\nGridXY.PenStyle=0\nGridXY.PenWidth=2\n"
            "Background.Color=clBlack\nBackground.PenStyle=3\nBackground.PenWidth=1\n\n");

  TLayer readGrid(1, "GridXY", clRed, TPenStyle::psDot, 7, true, false);
  TLayer readBlack(2, "Background", clRed, TPenStyle::psDot, 7, true, false);
  // The section is found although its name is written in lower case here.
  EXPECT_EQ(readGrid.ReadIni(ini, "view3d"), 0);
  EXPECT_EQ(readBlack.ReadIni(ini, "View3D"), 0);
  EXPECT_EQ(readGrid.Pen(), gridXY.Pen());
  EXPECT_EQ(readBlack.Pen(), black.Pen());
}

TEST(LayerTest, SettingsReadKeepsWhatDoesNotParse) {
  struct Case {
    std::string text;
    TPen pen;
  };
  const TPen start{clRed, 7, TPenStyle::psDot, TPenMode::pmCopy};
  // A colour that does not parse keeps the old one, and names match in any case. 65280 is 255 *
  // 256, the value of clLime. Styles outside 0 to 6 keep the old style, so 7 and -1 leave it
  // dotted. A missing style reads as solid, and a missing or unreadable width becomes 1 rather
  // than staying 7.
  const Case cases[] = {
      {"", {clWhite, 1, TPenStyle::psSolid, TPenMode::pmCopy}},
      {"[View3D]\nGridXY.Color=nonsense\nGridXY.PenWidth=3\n",
       {clRed, 3, TPenStyle::psSolid, TPenMode::pmCopy}},
      {"[View3D]\nGridXY.Color=CLLIME\nGridXY.PenStyle=7\nGridXY.PenWidth=2\n",
       {clLime, 2, TPenStyle::psDot, TPenMode::pmCopy}},
      {"[View3D]\nGridXY.Color=65280\nGridXY.PenStyle=-1\nGridXY.PenWidth=x\n",
       {clLime, 1, TPenStyle::psDot, TPenMode::pmCopy}},
      {"[View3D]\nGridXY.Color=$00102030\nGridXY.PenStyle=6\n",
       {0x102030, 1, TPenStyle::psInsideFrame, TPenMode::pmCopy}},
  };
  for (const Case& c : cases) {
    platform::IniFile ini;
    ini.SetText(c.text);
    TLayer layer(1, "GridXY", start.Color, start.Style, start.Width, true, false);
    std::vector<std::string> log;
    RecordEvents(layer, log);
    EXPECT_EQ(layer.ReadIni(ini, "View3D"), 0);
    EXPECT_EQ(layer.Pen(), c.pen) << c.text;
    // Reading settings changes the pen without raising events, even when a value is replaced.
    EXPECT_TRUE(log.empty());
  }
}

}  // namespace
}  // namespace nelvo::view
