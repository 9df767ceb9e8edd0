#include "geometry_queries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace occt_test {

std::vector<Ptr<BRepFace>> facesOfType(const Ptr<BRepBody>& body, host::core::SurfaceTypes type) {
  std::vector<Ptr<BRepFace>> faces;
  for (const Ptr<BRepFace>& face : body->faces()) {
    if (face->geometry()->surfaceType() == type) {
      faces.push_back(face);
    }
  }
  return faces;
}

std::vector<Ptr<BRepEdge>> edgesOfType(const Ptr<BRepFace>& face, host::core::Curve3DTypes type) {
  std::vector<Ptr<BRepEdge>> edges;
  for (const Ptr<BRepEdge>& edge : face->edges()) {
    if (edge->geometry()->curveType() == type) {
      edges.push_back(edge);
    }
  }
  return edges;
}

Ptr<BRepFace> onlyFace(const Ptr<BRepBody>& body,
                       const std::function<bool(const Ptr<BRepFace>&)>& predicate,
                       const std::string& what) {
  std::vector<Ptr<BRepFace>> found;
  for (const Ptr<BRepFace>& face : body->faces()) {
    if (predicate(face)) {
      found.push_back(face);
    }
  }
  if (found.size() != 1) {
    ADD_FAILURE() << "expected exactly one " << what << ", found " << found.size();
    throw std::runtime_error("no unique " + what);
  }
  return found.front();
}

Ptr<BRepEdge> highestRim(const Ptr<BRepFace>& face) {
  Ptr<BRepEdge> highest;
  double highestZ = -1e300;
  for (const Ptr<BRepEdge>& edge : edgesOfType(face, host::core::Curve3DTypes::Circle3DCurveType)) {
    const double z = host::core::Circle3D::cast(edge->geometry())->center().z();
    if (z > highestZ) {
      highest = edge;
      highestZ = z;
    }
  }
  if (!highest) {
    ADD_FAILURE() << "the face has no circular edge";
    throw std::runtime_error("no circular edge");
  }
  return highest;
}

bool isPlaneAt(const Ptr<BRepFace>& face, double z0) {
  const auto plane = host::core::Plane::cast(face->geometry());
  return plane && std::abs(std::abs(plane->normal().z()) - 1.0) < 1e-9 &&
         std::abs(plane->origin().z() - z0) < 1e-9;
}

std::vector<Ptr<BRepFace>> otherFaces(const Ptr<BRepEdge>& edge, const Ptr<BRepFace>& face) {
  std::vector<Ptr<BRepFace>> others;
  for (const Ptr<BRepFace>& candidate : edge->faces()) {
    if (candidate->entityToken() != face->entityToken()) {
      others.push_back(candidate);
    }
  }
  return others;
}

host::core::Vector3D outwardNormal(const Ptr<BRepFace>& face, const host::core::Point3D& at) {
  host::core::Vector3D normal;
  EXPECT_TRUE(face->evaluator()->getNormalAtPoint(at, normal));
  return normal;
}

TempFolder::TempFolder() {
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("occt_tests_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

}  // namespace occt_test
