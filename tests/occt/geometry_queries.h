#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/api/adsk.h"

namespace occt_test {

using host::core::Ptr;
using host::fusion::BRepBody;
using host::fusion::BRepEdge;
using host::fusion::BRepFace;

std::vector<Ptr<BRepFace>> facesOfType(const Ptr<BRepBody>& body, host::core::SurfaceTypes type);
std::vector<Ptr<BRepEdge>> edgesOfType(const Ptr<BRepFace>& face, host::core::Curve3DTypes type);

// The one face the predicate picks; fails the test (and throws) unless exactly one matches.
Ptr<BRepFace> onlyFace(const Ptr<BRepBody>& body,
                       const std::function<bool(const Ptr<BRepFace>&)>& predicate,
                       const std::string& what);

// The face's full circular edge with the highest centre.
Ptr<BRepEdge> highestRim(const Ptr<BRepFace>& face);

// True for a horizontal plane face at height `z0` (cm).
bool isPlaneAt(const Ptr<BRepFace>& face, double z0);

// The faces on the other side of `edge` from `face`.
std::vector<Ptr<BRepFace>> otherFaces(const Ptr<BRepEdge>& edge, const Ptr<BRepFace>& face);

host::core::Vector3D outwardNormal(const Ptr<BRepFace>& face, const host::core::Point3D& at);

// A folder under the system's temporary directory, removed with everything in it at the end of
// its scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void writeText(const std::filesystem::path& file, const std::string& text);
std::string readText(const std::filesystem::path& file);

}  // namespace occt_test
