#include "split_walls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Vec.hxx>

#include "edge_geometry.h"

namespace host::occt {

namespace {

// Directions closer than this (sine of the angle between them) count as one.
constexpr double kParallel = 1e-7;
// Spans of a rim's arcs that add up to a whole turn within this many radians close it.
constexpr double kWholeTurn = 1e-6;

// A cylindrical face: its cylinder (placement applied) and which way its normal points, +1 away
// from the axis, -1 towards it.
struct Patch {
  gp_Cylinder cylinder;
  int side;
};

std::optional<Patch> patchOf(const TopoDS_Face& face) {
  TopLoc_Location location;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  if (const auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) {
    surface = trimmed->BasisSurface();
  }
  const auto cylindrical = Handle(Geom_CylindricalSurface)::DownCast(surface);
  if (cylindrical.IsNull()) {
    return std::nullopt;
  }
  gp_Cylinder cylinder = cylindrical->Cylinder();
  if (!location.IsIdentity()) {
    cylinder.Transform(location.Transformation());
  }
  // The parametric normal points away from the axis on a right-handed frame.
  const int side =
      (cylinder.Position().Direct() ? 1 : -1) * (face.Orientation() == TopAbs_REVERSED ? -1 : 1);
  return Patch{cylinder, side};
}

bool parallel(const gp_Dir& a, const gp_Dir& b) {
  return gp_Vec(a).Crossed(gp_Vec(b)).Magnitude() <= kParallel;
}

bool sameCylinder(const Patch& a, const Patch& b, double tolerance) {
  const gp_Ax1& axis = a.cylinder.Axis();
  return a.side == b.side && std::abs(a.cylinder.Radius() - b.cylinder.Radius()) <= tolerance &&
         parallel(axis.Direction(), b.cylinder.Axis().Direction()) &&
         gp_Lin(axis).Distance(b.cylinder.Location()) <= tolerance;
}

bool lineAlong(const TopoDS_Edge& edge, const gp_Dir& direction) {
  const BRepAdaptor_Curve curve(edge);
  return curve.GetType() == GeomAbs_Line && parallel(curve.Line().Direction(), direction);
}

double toleranceOf(const TopoDS_Edge& edge) {
  return std::max(BRep_Tool::Tolerance(edge), Precision::Confusion());
}

class Groups {
 public:
  explicit Groups(std::size_t size) : parent_(size) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int find(int item) {
    while (parent_[item] != item) {
      parent_[item] = parent_[parent_[item]];
      item = parent_[item];
    }
    return item;
  }
  // The group keeps the lower index as its root, so a joined face sits where its first patch did.
  void join(int a, int b) {
    a = find(a);
    b = find(b);
    if (a != b) {
      parent_[std::max(a, b)] = std::min(a, b);
    }
  }

 private:
  std::vector<int> parent_;
};

// An arc on a joined wall's boundary, with the raw edge it comes from.
struct RimArc {
  int edge;
  core::Ptr<core::Arc3D> arc;
  double tolerance;
};

bool sameCircle(const RimArc& a, const RimArc& b) {
  const double tolerance = std::max(a.tolerance, b.tolerance);
  const core::Vector3D& n = a.arc->normal();
  const core::Vector3D& m = b.arc->normal();
  return a.arc->center().distanceTo(b.arc->center()) <= tolerance &&
         std::abs(a.arc->radius() - b.arc->radius()) <= tolerance &&
         parallel(gp_Dir(n.x(), n.y(), n.z()), gp_Dir(m.x(), m.y(), m.z()));
}

class Joiner {
 public:
  Joiner(const ShapeTopology& topology, const std::shared_ptr<BodyArena>& arena)
      : topology_(topology),
        arena_(arena),
        faceCount_(static_cast<std::size_t>(topology.faces.Extent())),
        edgeCount_(static_cast<std::size_t>(topology.edges.Extent())),
        groups_(faceCount_),
        internal_(edgeCount_, false) {}

  // Joins patches across the lines they share; false when there were none.
  bool findSplitWalls() {
    std::vector<std::optional<Patch>> patches(faceCount_);
    std::vector<int> firstCylinder(edgeCount_, -1);
    bool found = false;
    for (std::size_t face = 0; face < faceCount_; ++face) {
      patches[face] = patchOf(faceAt(face));
      if (!patches[face]) {
        continue;
      }
      for (const int edge : topology_.edgesOfFace.list(face)) {
        const int other = firstCylinder[static_cast<std::size_t>(edge)];
        if (other < 0) {
          firstCylinder[static_cast<std::size_t>(edge)] = static_cast<int>(face);
          continue;
        }
        const Patch& first = *patches[static_cast<std::size_t>(other)];
        if (other != static_cast<int>(face) &&
            sameCylinder(first, *patches[face], toleranceOf(edgeAt(edge))) &&
            lineAlong(edgeAt(edge), first.cylinder.Axis().Direction())) {
          groups_.join(other, static_cast<int>(face));
          internal_[static_cast<std::size_t>(edge)] = true;
          found = true;
        }
      }
    }
    return found;
  }

  JoinedWalls number() {
    JoinedWalls joined;
    // Faces: a wall takes the place of its first patch.
    std::vector<int> hostFaceOfRoot(faceCount_, -1);
    std::vector<std::vector<int>> patchesOfHostFace;
    for (std::size_t face = 0; face < faceCount_; ++face) {
      int& host = hostFaceOfRoot[static_cast<std::size_t>(groups_.find(static_cast<int>(face)))];
      if (host < 0) {
        host = static_cast<int>(joined.faces.size());
        joined.faces.push_back(static_cast<int>(face));
        patchesOfHostFace.emplace_back();
      }
      patchesOfHostFace[static_cast<std::size_t>(host)].push_back(static_cast<int>(face));
      joined.hostFaceOf.push_back(host);
    }

    // Rims: arcs of one circle round a wall that together go once round become one edge.
    std::vector<int> firstPiece(edgeCount_);
    std::iota(firstPiece.begin(), firstPiece.end(), 0);
    std::vector<core::Ptr<core::Curve3D>> circleOfFirstPiece(edgeCount_);
    for (const std::vector<int>& patches : patchesOfHostFace) {
      if (patches.size() > 1) {
        joinRims(patches, firstPiece, circleOfFirstPiece);
      }
    }

    // Edges: the lines inside a wall vanish, a joined rim takes the place of its first piece.
    std::vector<int> hostEdge(edgeCount_, -1);
    for (std::size_t edge = 0; edge < edgeCount_; ++edge) {
      if (internal_[edge]) {
        continue;
      }
      const auto first = static_cast<std::size_t>(firstPiece[edge]);
      if (hostEdge[first] < 0) {
        hostEdge[first] = static_cast<int>(joined.edges.size());
        joined.edges.push_back(static_cast<int>(first));
        joined.joinedCurves.push_back(circleOfFirstPiece[first]);
      }
      hostEdge[edge] = hostEdge[first];
    }

    std::vector<int> lastFaceOfEdge(joined.edges.size(), -1);
    for (std::size_t host = 0; host < patchesOfHostFace.size(); ++host) {
      for (const int patch : patchesOfHostFace[host]) {
        for (const int edge : topology_.edgesOfFace.list(static_cast<std::size_t>(patch))) {
          const int mapped = hostEdge[static_cast<std::size_t>(edge)];
          if (mapped < 0 || lastFaceOfEdge[static_cast<std::size_t>(mapped)] == int(host)) {
            continue;
          }
          lastFaceOfEdge[static_cast<std::size_t>(mapped)] = static_cast<int>(host);
          joined.edgesOfFace.items.push_back(mapped);
        }
      }
      joined.edgesOfFace.starts.push_back(joined.edgesOfFace.items.size());
    }
    return joined;
  }

 private:
  const TopoDS_Face& faceAt(std::size_t index) const {
    return TopoDS::Face(topology_.faces(static_cast<int>(index) + 1));
  }
  const TopoDS_Edge& edgeAt(int index) const { return TopoDS::Edge(topology_.edges(index + 1)); }

  void joinRims(const std::vector<int>& patches, std::vector<int>& firstPiece,
                std::vector<core::Ptr<core::Curve3D>>& circleOfFirstPiece) {
    std::vector<RimArc> arcs;
    for (const int patch : patches) {
      for (const int edge : topology_.edgesOfFace.list(static_cast<std::size_t>(patch))) {
        if (internal_[static_cast<std::size_t>(edge)]) {
          continue;
        }
        if (auto arc = core::Arc3D::cast(curveOf(edgeAt(edge), arena_))) {
          arcs.push_back({edge, std::move(arc), toleranceOf(edgeAt(edge))});
        }
      }
    }
    std::vector<bool> taken(arcs.size(), false);
    for (std::size_t start = 0; start < arcs.size(); ++start) {
      if (taken[start]) {
        continue;
      }
      std::vector<std::size_t> rim;
      double turn = 0.0;
      for (std::size_t other = start; other < arcs.size(); ++other) {
        if (!taken[other] && sameCircle(arcs[start], arcs[other])) {
          taken[other] = true;
          rim.push_back(other);
          turn += arcs[other].arc->endAngle() - arcs[other].arc->startAngle();
        }
      }
      const bool alreadyJoined = std::any_of(rim.begin(), rim.end(), [&](std::size_t at) {
        const int edge = arcs[at].edge;
        return firstPiece[static_cast<std::size_t>(edge)] != edge ||
               circleOfFirstPiece[static_cast<std::size_t>(edge)];
      });
      if (rim.size() < 2 || alreadyJoined || std::abs(turn - 2.0 * std::numbers::pi) > kWholeTurn) {
        continue;
      }
      int first = arcs[rim.front()].edge;
      for (const std::size_t at : rim) {
        first = std::min(first, arcs[at].edge);
      }
      for (const std::size_t at : rim) {
        firstPiece[static_cast<std::size_t>(arcs[at].edge)] = first;
      }
      const core::Arc3D& arc = *arcs[rim.front()].arc;
      circleOfFirstPiece[static_cast<std::size_t>(first)] =
          BodyArena::make<core::Circle3D>(arena_, arc.center(), arc.normal(), arc.radius());
    }
  }

  const ShapeTopology& topology_;
  const std::shared_ptr<BodyArena>& arena_;
  std::size_t faceCount_;
  std::size_t edgeCount_;
  Groups groups_;
  std::vector<bool> internal_;
};

}  // namespace

std::optional<JoinedWalls> joinSplitWalls(const ShapeTopology& topology,
                                          const std::shared_ptr<BodyArena>& arena) {
  Joiner joiner(topology, arena);
  if (!joiner.findSplitWalls()) {
    return std::nullopt;
  }
  return joiner.number();
}

}  // namespace host::occt
