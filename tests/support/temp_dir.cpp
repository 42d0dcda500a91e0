#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kiro::test {

TempDir::TempDir()
{
    // Kept short: Unix socket paths must fit in 108 bytes.
    std::string pattern = (std::filesystem::temp_directory_path() / "kiro-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace kiro::test
