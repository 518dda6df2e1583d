/*
 * Splits the text into numbered lines and keeps the bookkeeping shared by the record readers. Ids
 * from the file are claimed against one set, messages are capped and counted, and the last entity
 * is found again from its stored place.
 */
#include "core/io/native/kzd_reader.h"

namespace kz {

namespace {
constexpr size_t kMaxWarnings = 50;
// Half the range stays free above the highest id accepted, so fileId + 1 cannot overflow.
constexpr int32_t kMaxFileId = INT32_MAX / 2;
} // namespace

int32_t KzdReadState::claimId(int32_t fileId) {
    if (fileId < 1 || fileId > kMaxFileId || !usedIds.insert(fileId).second) return 0;
    if (fileId >= nextId) nextId = fileId + 1;
    return fileId;
}

bool KzdLines::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    prevPos_ = pos_;
    const size_t lf = text_.find('\n', pos_);
    if (lf == std::string_view::npos) {
        // Trailing blanks are trimmed for this test alone; an accepted last line is returned with
        // them.
        std::string_view rest = text_.substr(pos_);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        if (!rest.empty() && rest != "END" && rest.substr(0, 9) != "VORLANDIX") {
            // number_ counts the lines given out, so the cut line is the one after it.
            cutLine_ = number_ + 1;
            pos_ = text_.size();
            return false;
        }
    }
    const size_t end = lf == std::string_view::npos ? text_.size() : lf;
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = lf == std::string_view::npos ? text_.size() : lf + 1;
    ++number_;
    return true;
}

std::string KzdReadState::where(int64_t at) const {
    return (source.empty() ? std::string("linha ") : source + ":") + std::to_string(at) + ": ";
}

void KzdReadState::warn(int64_t at, const std::string& what) {
    if (warnings.size() >= kMaxWarnings) {
        ++warningsLeftOut;
        return;
    }
    warnings.push_back(where(at) + what);
}

// Looks the entity up by index on each call, since a pointer kept from earlier would dangle once
// its vector grew.
Entity* KzdReadState::lastEntity() {
    switch (lastPlace) {
    case EntityPlace::Model: return lastIndex < doc.entities.size() ? &doc.entities[lastIndex] : nullptr;
    case EntityPlace::Block:
        if (lastOwner >= doc.blocks.size() || lastIndex >= doc.blocks[lastOwner].entities.size()) return nullptr;
        return &doc.blocks[lastOwner].entities[lastIndex];
    case EntityPlace::Paper:
        if (lastOwner >= doc.sheets.size() || lastIndex >= doc.sheets[lastOwner].paperEntities.size()) return nullptr;
        return &doc.sheets[lastOwner].paperEntities[lastIndex];
    case EntityPlace::None: break;
    }
    return nullptr;
}

} // namespace kz
