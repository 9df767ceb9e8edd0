#include "step_mutations.h"

#include <array>
#include <functional>
#include <random>
#include <string_view>

namespace occt_test {

namespace {

// Where each data-section entity ("#12=...;") starts and ends (after its ';').
struct Entity {
  std::size_t begin;
  std::size_t end;
};

std::vector<Entity> entitiesOf(const std::string& text) {
  std::vector<Entity> entities;
  const std::size_t data = text.find("DATA;");
  std::size_t at = data == std::string::npos ? 0 : data + 5;
  while ((at = text.find('#', at)) != std::string::npos) {
    if (at > 0 && text[at - 1] != '\n') {
      ++at;
      continue;
    }
    const std::size_t end = text.find(";\n", at);
    if (end == std::string::npos) {
      break;
    }
    entities.push_back({at, end + 1});
    at = end + 1;
  }
  return entities;
}

// Offsets of references ("#123") inside entities' parameters (after the '=').
std::vector<std::size_t> referencesOf(const std::string& text, const std::vector<Entity>& all) {
  std::vector<std::size_t> references;
  for (const Entity& entity : all) {
    const std::size_t equals = text.find('=', entity.begin);
    for (std::size_t at = text.find('#', equals); at < entity.end; at = text.find('#', at + 1)) {
      references.push_back(at);
    }
  }
  return references;
}

std::size_t referenceEnd(const std::string& text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
    ++end;
  }
  return end;
}

class Mutator {
 public:
  Mutator(const std::string& original, std::uint64_t seed)
      : original_(original),
        entities_(entitiesOf(original)),
        references_(referencesOf(original, entities_)),
        random_(seed) {}

  StepMutation make(int turn) {
    using Kind = std::pair<const char*, std::string (Mutator::*)()>;
    static const std::array<Kind, 12> KINDS{{
        {"drop-entity", &Mutator::dropEntity},
        {"flip-bytes", &Mutator::flipBytes},
        {"dangling-reference", &Mutator::danglingReference},
        {"cyclic-reference", &Mutator::cyclicReference},
        {"huge-number", &Mutator::hugeNumber},
        {"non-finite-word", &Mutator::nonFiniteWord},
        {"swap-types", &Mutator::swapTypes},
        {"cut-at-entity", &Mutator::cutAtEntity},
        {"cut-anywhere", &Mutator::cutAnywhere},
        {"deep-parentheses", &Mutator::deepParentheses},
        {"huge-list", &Mutator::hugeList},
        {"moved-number", &Mutator::movedNumber},
    }};
    const Kind& kind = KINDS[static_cast<std::size_t>(turn) % KINDS.size()];
    if (entities_.empty() || references_.empty()) {
      return {kind.first, flipBytes()};
    }
    return {kind.first, (this->*kind.second)()};
  }

 private:
  std::size_t below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  const Entity& anyEntity() { return entities_[below(entities_.size())]; }
  std::size_t anyReference() { return references_[below(references_.size())]; }

  std::string replaced(std::size_t at, std::size_t length, std::string_view with) const {
    std::string text = original_;
    text.replace(at, length, with);
    return text;
  }

  std::string dropEntity() {
    std::string text = original_;
    for (int i = 0, drops = 1 + static_cast<int>(below(3)); i < drops; ++i) {
      const Entity entity = entitiesOf(text)[below(entitiesOf(text).size())];
      text.erase(entity.begin, entity.end - entity.begin);
    }
    return text;
  }

  std::string flipBytes() {
    std::string text = original_;
    for (int i = 0, flips = 1 + static_cast<int>(below(20)); i < flips; ++i) {
      text[below(text.size())] ^= static_cast<char>(1 << below(8));
    }
    return text;
  }

  std::string danglingReference() {
    const std::size_t at = anyReference();
    return replaced(at, referenceEnd(original_, at) - at, "#987654321");
  }

  // An entity made to refer to itself, or two entities to each other.
  std::string cyclicReference() {
    const Entity& entity = anyEntity();
    const std::size_t own = referenceEnd(original_, entity.begin) - entity.begin;
    const std::string self = original_.substr(entity.begin, own);
    const std::size_t equals = original_.find('=', entity.begin);
    const std::size_t at = original_.find('#', equals);
    if (at >= entity.end) {
      return danglingReference();
    }
    return replaced(at, referenceEnd(original_, at) - at, self);
  }

  std::size_t anyNumber() {
    for (int tries = 0; tries < 100; ++tries) {
      const std::size_t at = below(original_.size());
      const char before = at > 0 ? original_[at - 1] : ' ';
      if (original_[at] >= '0' && original_[at] <= '9' && (before == '(' || before == ',')) {
        return at;
      }
    }
    return original_.find("0.");
  }

  std::size_t numberEnd(std::size_t at) const {
    while (at < original_.size() &&
           std::string_view("0123456789.E+-").find(original_[at]) != std::string_view::npos) {
      ++at;
    }
    return at;
  }

  std::string hugeNumber() {
    static const std::array<const char*, 4> NUMBERS{"1.E309", "-1.E400", "1.E-400", "1.7E308"};
    const std::size_t at = anyNumber();
    return replaced(at, numberEnd(at) - at, NUMBERS[below(NUMBERS.size())]);
  }

  std::string nonFiniteWord() {
    static const std::array<const char*, 4> WORDS{"INF", "NAN", "-INF", "1.#INF"};
    const std::size_t at = anyNumber();
    return replaced(at, numberEnd(at) - at, WORDS[below(WORDS.size())]);
  }

  // One coordinate moved far off, the kind of slip that made healing spin.
  std::string movedNumber() {
    const std::size_t at = anyNumber();
    return replaced(at, numberEnd(at) - at, below(2) == 0 ? "1.E+150" : "12345.678");
  }

  std::string swapTypes() {
    const Entity& a = anyEntity();
    const Entity& b = anyEntity();
    const std::size_t aType = original_.find('=', a.begin) + 1;
    const std::size_t bType = original_.find('=', b.begin) + 1;
    const std::string bName = original_.substr(bType, original_.find('(', bType) - bType);
    return replaced(aType, original_.find('(', aType) - aType, bName);
  }

  std::string cutAtEntity() { return original_.substr(0, anyEntity().end); }

  std::string cutAnywhere() { return original_.substr(0, below(original_.size())); }

  std::string deepParentheses() {
    constexpr std::size_t DEPTH = 200'000;
    const Entity& entity = anyEntity();
    const std::size_t open = original_.find('(', entity.begin);
    return replaced(open + 1, 0, std::string(DEPTH, '(') + std::string(DEPTH, ')') + ",");
  }

  std::string hugeList() {
    const std::size_t point = original_.find("CARTESIAN_POINT('',(");
    if (point == std::string::npos) {
      return cutAnywhere();
    }
    std::string coordinates;
    coordinates.reserve(5'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
      coordinates += "1.,";
    }
    return replaced(point + 20, 0, coordinates);
  }

  const std::string& original_;
  std::vector<Entity> entities_;
  std::vector<std::size_t> references_;
  std::mt19937_64 random_;
};

}  // namespace

std::vector<StepMutation> mutateStep(const std::string& original, std::uint64_t seed, int count) {
  Mutator mutator(original, seed);
  std::vector<StepMutation> mutations;
  mutations.reserve(static_cast<std::size_t>(count));
  for (int turn = 0; turn < count; ++turn) {
    mutations.push_back(mutator.make(turn));
  }
  return mutations;
}

}  // namespace occt_test
