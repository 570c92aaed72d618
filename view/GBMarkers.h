#pragma once

#include <span>
#include <string>
#include <string_view>

#include "view/Colors.h"
#include "view/GraphBase.h"

namespace nelvo::view {

// Symbol sizes in screen pixels: markers keep their size at every zoom,
// only their centre follows the projection.
inline constexpr int32_t ExCenterDiameter1 = 10;  // radius of the outer circle
inline constexpr int32_t ExCenterDiameter2 = 7;   // radius of the inner circle
inline constexpr int32_t ExCenterCaptionX = 15;   // caption offset
inline constexpr int32_t ExCenterCaptionY = 15;
inline constexpr int32_t ExCenterCross = 12;  // reach of the cross arms

// A screen-sized symbol around a point (P1 = P2): the element's layer draws
// the lines, the fill layer's colour fills the quarters and the text
// layer's colours the caption. A marker read from a stream has neither
// fill nor text layer and uses its own layer for both.
class TGBExCenter : public TGraphBase {
public:
  explicit TGBExCenter(const TProjection* Projection);
  TGBExCenter(double x, double y, double z, const TProjection* Projection, TLayer* LineLayer,
              TLayer* TextLayer, TLayer* FillLayer);
  TGBExCenter(double x, double y, double z, const TProjection* Projection);
  TGBExCenter(const TVector& P, const TProjection* Projection);
  explicit TGBExCenter(platform::BinaryReader& s) : TGraphBase(s) {}
  TGBExCenter(const TGBExCenter&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
  // A marker built with its layers keeps them: its display list may be
  // registered with a view whose layer list would otherwise put its lines on
  // that list's first layer. A read marker takes its layer from the list.
  void SetLayerList(const TLayerList* LayerList) override;

  const std::string& Caption() const { return mCaption; }
  void SetCaption(std::string_view caption) { mCaption = caption; }
  TLayer* FillLayer() const { return mFillLayer; }
  void SetFillLayer(TLayer* layer) { mFillLayer = layer; }
  TLayer* TextLayer() const { return mTextLayer; }
  void SetTextLayer(TLayer* layer) { mTextLayer = layer; }

  // Marks and labels, a circle of radius 10, its upper right and lower left
  // quarters filled.
  void Draw(TCanvas& Canvas) override;

protected:
  // A filled quarter: from the ray through centre + a counter-clockwise to
  // the ray through centre + b, of radius r.
  struct Quarter {
    int32_t r;
    TPoint a;
    TPoint b;
  };
  // The symbol of the marker kinds: the quarters, a cross, circles of
  // radius 10 and 7 and the caption.
  void drawSymbol(TCanvas& Canvas, std::span<const Quarter> quarters) const;

private:
  TColor fillColor() const;
  TColor textColor() const;
  void drawQuarters(TCanvas& Canvas, std::span<const Quarter> quarters) const;

  std::string mCaption;
  TLayer* mFillLayer = nullptr;
  TLayer* mTextLayer = nullptr;
  bool mBuiltWithLayers = false;
};

// The machine zero ("V0"): all but the lower left quarter.
class TGBExMaschineZero : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExMaschineZero(const TGBExMaschineZero&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
  void Draw(TCanvas& Canvas) override;
};

// A work-piece zero ("W0" to "W14"): all but the upper right quarter.
class TGBExWorkPieceZero : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExWorkPieceZero(const TGBExWorkPieceZero&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
  void Draw(TCanvas& Canvas) override;
};

// The reference point ("R0"): the full disc of radius 10.
class TGBExReference : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExReference(const TGBExReference&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
  void Draw(TCanvas& Canvas) override;
};

// A tool-change position ("T" and the tool): the full disc of radius 7.
class TGBExChangeToolPosition : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExChangeToolPosition(const TGBExChangeToolPosition&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
  void Draw(TCanvas& Canvas) override;
};

// The current spindle position: the full disc of radius 10.
class TGBExCurrentSpindlePosition : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExCurrentSpindlePosition(const TGBExCurrentSpindlePosition&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
  void Draw(TCanvas& Canvas) override;
};

// Start and end point of a modeller operation, drawn as TGBExCenter.
class TGBExPStart : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExPStart(const TGBExPStart&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBExPEnd : public TGBExCenter {
public:
  using TGBExCenter::TGBExCenter;
  TGBExPEnd(const TGBExPEnd&) = default;
  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

}  // namespace nelvo::view
