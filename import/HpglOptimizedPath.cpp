// The optimised copy of a conversion: the segments of the first pen joined
// into contours, the contours ordered as a short tour, each framed by a
// rapid approach, a plunge and a lift, and written as a bare program.
#include <filesystem>
#include <limits>

#include "core/TextFile.h"
#include "import/HpglFileReader.h"
#include "import/TsmAlgorithm.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace {

std::string number(double value) {
  return platform::FormatFloat("#0.####", value, '.');
}

// Contours in tour order; empty when there are more than the tour takes.
std::vector<TEdgeGeometry*> orderContours(TNodeList& nodes, platform::TMemoSink* memo) {
  std::vector<TEdgeGeometry*> ordered;
  auto& contours = nodes.ContourList();
  if (contours.size() == 1) {
    ordered.push_back(contours[0].get());
  } else if (contours.size() > 1) {
    TTsmAlgorithm tsm;
    if (static_cast<size_t>(TTsmAlgorithm::MaxNodes()) < contours.size()) {
      if (memo != nullptr) {
        memo->addLine(platform::tr("Path to complex for optimization"));
      }
      return ordered;
    }
    for (const auto& contour : contours) {
      const view::TVector& p = contour->front()->P1();
      tsm.AddNode(p.x(), p.y(), p.z(), contour.get());
    }
    tsm.Calculate();
    for (int i = 0; i < tsm.RouteCount(); ++i) {
      ordered.push_back(static_cast<TEdgeGeometry*>(tsm.GetRoute(i)));
    }
  }
  return ordered;
}

}  // namespace

std::vector<std::string> THpglFileReader::CreateGcode(
    const std::vector<TEdgeGeometry*>& contours) const {
  std::vector<std::string> lines;
  constexpr float kUnset = -9999999;
  float lastX = kUnset, lastY = kUnset, lastZ = kUnset;
  std::string xWord, yWord, zWord;
  for (const TEdgeGeometry* contour : contours) {
    for (const TEdge* edge : *contour) {
      const view::TVector& p = edge->P2();
      if (p.x() == lastX && p.y() == lastY && p.z() == lastZ) {
        continue;
      }
      // A word once set repeats in every later line with its last value.
      if (p.x() != lastX) {
        xWord = " X" + number(p.x() * mS.Scale + mS.XOffsett);
      }
      if (p.y() != lastY) {
        yWord = " y" + number(p.y() * mS.Scale + mS.YOffsett);
      }
      if (p.z() != lastZ) {
        zWord = " Z" + number(p.z());
      }
      lastX = p.x();
      lastY = p.y();
      lastZ = p.z();
      lines.push_back((edge->Mode() == 1 ? "G01" : "G00") + xWord + yWord + zWord);
    }
  }
  return lines;
}

void THpglFileReader::OptimizePath() {
  debug(platform::tr("Create file with optimized path, process is running, please wait"));
  if (mGeolist.empty()) {
    return;
  }
  TNodeList nodes;
  nodes.AddGeometry(mGeolist[0]);
  nodes.CreateMillingPath();
  nodes.DoOrientation();
  const std::vector<TEdgeGeometry*> ordered = orderContours(nodes, meDebug);

  const double up = mS.zUp + mS.ZOffsett;
  const double down = mS.zDown + mS.ZOffsett;
  std::vector<std::unique_ptr<TEdge>> framing;
  double px = 0, py = 0, pz = 0;
  for (TEdgeGeometry* contour : ordered) {
    const view::TVector start = contour->front()->P1();
    const view::TVector end = contour->back()->P2();
    framing.push_back(std::make_unique<TEdge>(px, py, pz, start.x(), start.y(), up, 0, 0));
    TEdge* approach = framing.back().get();
    framing.push_back(
        std::make_unique<TEdge>(start.x(), start.y(), up, start.x(), start.y(), down, 0, 1));
    TEdge* plunge = framing.back().get();
    contour->insert(contour->begin(), {approach, plunge});
    framing.push_back(std::make_unique<TEdge>(end.x(), end.y(), down, end.x(), end.y(), up, 0, 0));
    contour->push_back(framing.back().get());
    px = end.x();
    py = end.y();
    pz = up;
  }

  // Named by the input's bare name alone, in the working folder.
  const std::string name = std::filesystem::path(mS.LastInFile).filename().string() + "_opt.cnc";
  if (core::SaveTextLines(name, CreateGcode(ordered)) != 0) {
    debug(platform::tr("Error on saving ") + name);
    return;
  }
  debug(platform::tr("Optimized path successfully created"));
}

}  // namespace nelvo::import
