#include "core/io/native/kzd_writer.h"

#include <ostream>

namespace kz {

bool KzdWriter::flush() {
    if (!sink_) return true;
    if (!buf.empty()) sink_->write(buf.data(), std::streamsize(buf.size()));
    buf.clear();
    return bool(*sink_);
}

} // namespace kz
