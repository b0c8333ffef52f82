// Replays every file of a corpus folder through a fuzz target, so that the normal (sanitized)
// build checks each seed and each input that once failed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
      return 2;
   }
   int replayed = 0;
   if (std::filesystem::is_directory(argv[1]))
   {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1]))
      {
         if (!entry.is_regular_file())
         {
            continue;
         }
         std::ifstream file(entry.path(), std::ios::binary);
         std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
         LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
         ++replayed;
      }
   }
   std::printf("replayed %d inputs from %s\n", replayed, argv[1]);
   return 0;
}
