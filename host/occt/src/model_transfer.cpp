#include "model_transfer.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
#include <unordered_map>
#include <utility>

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

#include "host/occt/brep.h"
#include "kernel_message.h"
#include "memory_stream.h"

namespace host::occt {

MalformedModelBytes::~MalformedModelBytes() = default;

namespace {

constexpr char MAGIC[] = "vantor-model-1";
enum class Kind : std::uint8_t { Body = 1, Occurrence = 2 };

// A stream buffer that appends what is written to a string (MemoryBuffer reads it back in
// place): a body's shape goes between its B-Rep bytes and the model's bytes without an
// intermediate copy.
class AppendingBuffer : public std::streambuf {
 public:
  explicit AppendingBuffer(std::string& out) : out_(out), start_(out.size()) {}

 protected:
  // Only where writing has got to can be asked (tellp): the B-Rep writer keeps the positions of
  // shapes it refers back to.
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override {
    if (offset != 0 || direction != std::ios_base::cur || !(which & std::ios_base::out)) {
      return pos_type(off_type(-1));
    }
    return pos_type(static_cast<off_type>(out_.size() - start_));
  }

  std::streamsize xsputn(const char* data, std::streamsize size) override {
    out_.append(data, static_cast<std::size_t>(size));
    return size;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      out_.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

 private:
  std::string& out_;
  std::size_t start_;
};

class Writer {
 public:
  void count(std::uint64_t value) { raw(&value, sizeof value); }
  void real(double value) { raw(&value, sizeof value); }
  void text(const std::string& value) {
    count(value.size());
    bytes_.append(value);
  }
  // Written as text is (its size, then its bytes), straight into the model's bytes.
  void shape(const TopoDS_Shape& shape) {
    const std::size_t sizeAt = bytes_.size();
    count(0);
    AppendingBuffer buffer(bytes_);
    std::ostream stream(&buffer);
    BinTools::Write(shape, stream, /*theWithTriangles=*/false, /*theWithNormals=*/false,
                    BinTools_FormatVersion_CURRENT);
    const std::uint64_t size = bytes_.size() - sizeAt - sizeof(std::uint64_t);
    std::memcpy(bytes_.data() + sizeAt, &size, sizeof size);
  }
  std::string take() { return std::move(bytes_); }

 private:
  void raw(const void* data, std::size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
  }
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  std::uint64_t count() {
    std::uint64_t value = 0;
    raw(&value, sizeof value);
    return value;
  }
  // A count of items that each take at least `itemBytes` of what is left.
  std::uint64_t countOf(std::size_t itemBytes) {
    const std::uint64_t value = count();
    if (value > (bytes_.size() - at_) / itemBytes) {
      throw MalformedModelBytes("a count runs past the end");
    }
    return value;
  }
  double real() {
    double value = 0;
    raw(&value, sizeof value);
    return value;
  }
  std::string text() {
    const std::uint64_t size = countOf(1);
    std::string value = bytes_.substr(at_, size);
    at_ += size;
    return value;
  }
  TopoDS_Shape shape() {
    const std::uint64_t size = countOf(1);
    MemoryBuffer buffer(bytes_.data() + at_, size);
    at_ += size;
    std::istream stream(&buffer);
    TopoDS_Shape shape;
    try {
      BinTools::Read(shape, stream);
    } catch (const Standard_Failure& failure) {
      throw MalformedModelBytes("a shape cannot be read: " + kernelMessage(failure));
    }
    if (!stream) {
      throw MalformedModelBytes("a shape is cut short");
    }
    return shape;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  void raw(void* data, std::size_t size) {
    if (bytes_.size() - at_ < size) {
      throw MalformedModelBytes("the bytes end too early");
    }
    std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// Numbers the distinct bodies of the models in order of first appearance.
class BodyTable {
 public:
  std::uint64_t indexOf(const core::Ptr<fusion::BRepBody>& body) {
    const auto [at, added] = indices_.try_emplace(body.get(), bodies_.size());
    if (added) {
      bodies_.push_back(body);
    }
    return at->second;
  }
  const std::vector<core::Ptr<fusion::BRepBody>>& bodies() const { return bodies_; }

 private:
  std::unordered_map<const fusion::BRepBody*, std::uint64_t> indices_;
  std::vector<core::Ptr<fusion::BRepBody>> bodies_;
};

void writeModels(Writer& out, const std::vector<core::Ptr<core::Base>>& models, BodyTable& table) {
  out.count(models.size());
  for (const core::Ptr<core::Base>& model : models) {
    if (const auto body = fusion::BRepBody::cast(model)) {
      out.count(static_cast<std::uint64_t>(Kind::Body));
      out.count(table.indexOf(body));
    } else if (const auto occurrence = fusion::Occurrence::cast(model)) {
      out.count(static_cast<std::uint64_t>(Kind::Occurrence));
      out.text(occurrence->name());
      const core::Matrix3D transform = occurrence->transform();
      for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
          out.real(transform.getCell(row, column));
        }
      }
      const fusion::BRepBodies bodies = occurrence->bRepBodies();
      out.count(static_cast<std::uint64_t>(bodies.count()));
      for (std::size_t i = 0; i < bodies.count(); ++i) {
        out.count(table.indexOf(bodies.item(i)));
      }
    } else {
      throw std::logic_error("encodeImportedModel: a model that is neither body nor occurrence");
    }
  }
}

}  // namespace

std::string encodeImportedModel(const ImportedModel& model) {
  Writer models;
  BodyTable table;
  writeModels(models, model.models, table);

  Writer out;
  out.text(MAGIC);
  out.text(model.name);
  out.count(table.bodies().size());
  for (const core::Ptr<fusion::BRepBody>& body : table.bodies()) {
    out.text(body->name());
    out.shape(shapeOf(body));
  }
  out.text(models.take());
  out.count(model.skipped.size());
  for (const std::string& line : model.skipped) {
    out.text(line);
  }
  return out.take();
}

ImportedModel decodeImportedModel(const std::string& bytes) {
  Reader in(bytes);
  if (in.text() != MAGIC) {
    throw MalformedModelBytes("not a model written by this program");
  }
  ImportedModel model;
  model.name = in.text();
  std::vector<core::Ptr<fusion::BRepBody>> bodies(in.countOf(2 * sizeof(std::uint64_t)));
  for (core::Ptr<fusion::BRepBody>& body : bodies) {
    std::string name = in.text();
    body = makeBody(in.shape(), std::move(name));
  }
  const auto bodyAt = [&bodies](std::uint64_t index) {
    if (index >= bodies.size()) {
      throw MalformedModelBytes("a body index is out of range");
    }
    return bodies[index];
  };

  const std::string modelBytes = in.text();
  Reader models(modelBytes);
  model.models.resize(models.countOf(2 * sizeof(std::uint64_t)));
  for (core::Ptr<core::Base>& entry : model.models) {
    const std::uint64_t kind = models.count();
    if (kind == static_cast<std::uint64_t>(Kind::Body)) {
      entry = bodyAt(models.count());
    } else if (kind == static_cast<std::uint64_t>(Kind::Occurrence)) {
      std::string name = models.text();
      core::Matrix3D transform;
      for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
          transform.setCell(row, column, models.real());
        }
      }
      std::vector<core::Ptr<fusion::BRepBody>> placed(models.countOf(sizeof(std::uint64_t)));
      for (core::Ptr<fusion::BRepBody>& body : placed) {
        body = bodyAt(models.count());
      }
      entry = makeOccurrence(std::move(name), transform, std::move(placed));
    } else {
      throw MalformedModelBytes("a model of unknown kind");
    }
  }
  if (!models.atEnd()) {
    throw MalformedModelBytes("models are followed by stray bytes");
  }
  model.skipped.resize(in.countOf(sizeof(std::uint64_t)));
  for (std::string& line : model.skipped) {
    line = in.text();
  }
  if (!in.atEnd()) {
    throw MalformedModelBytes("the model is followed by stray bytes");
  }
  return model;
}

}  // namespace host::occt
