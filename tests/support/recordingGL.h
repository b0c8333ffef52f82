/*
 * Replaces the GL and WGL entry points with functions generated from the lists of glFunctions.h. A
 * call through a cell reaches its recorder, which formats the arguments into one line, appends it
 * to the current recording and returns a fixed answer; four queries have hand-written versions
 * instead. The recorders are plain functions without an object, so they find the recording through
 * current(). That pointer and the cells are global, so only one RecordingGL may live at a time.
 */
#pragma once
// A GL function table without a library: while a RecordingGL lives, every live and saved cell
// (and every WGL extension cell) holds a recorder that notes the call as text, such as
// "glDrawArrays(4, 0, 7)", and answers from the recording's tables: glGetString from strings,
// glGetIntegerv and glGetFloatv from numbers, wglGetProcAddress with the recorder of that name.
// Other calls answer 0, except that integer and BOOL results are 1 (success) and handles are
// non-null. Destroying it returns every cell to its stub.

#include "windows/glFunctions.h"
#include "windows/glLoader.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

class RecordingGL
{
public:
   RecordingGL()
   {
      // Set before the cells are filled, so that a recorder always has a recording to write to.
      current() = this;
      install();
   }

   ~RecordingGL()
   {
      // The cells go back to their stubs while the recording is still current; the pointer is
      // cleared last.
      GLLoader::resetGL();
      GLLoader::resetWGL();
      GLLoader::resetWGLEXT();
      current() = nullptr;
   }

   RecordingGL(const RecordingGL&) = delete;
   RecordingGL& operator=(const RecordingGL&) = delete;

   // The calls made so far, in order.
   std::vector<std::string> calls;
   // Filled by the test, keyed by the queried name. glGetString hands out a pointer into the
   // stored text, so an entry must not be changed or erased while the caller still uses the
   // result.
   std::map<GLenum, std::string> strings;
   // Held as double and cast to GLint or GLfloat by the query that asks.
   std::map<GLenum, double> numbers;

   // The calls of one entry point.
   std::vector<std::string> callsTo(const char* name) const
   {
      std::vector<std::string> result;
      // The parenthesis ends the name, so asking for "glColor3f" does not also return calls to
      // "glColor3fv".
      const std::string prefix = std::string(name) + "(";
      for (const std::string& call : calls)
      {
         if (call.compare(0, prefix.size(), prefix) == 0)
         {
            result.push_back(call);
         }
      }
      return result;
   }

   // Returns a reference to the pointer, so the constructor and destructor assign through it. It
   // is null while no recording lives.
   static RecordingGL*& current()
   {
      static RecordingGL* recording = nullptr;
      return recording;
   }

   template <typename... Arguments>
   static void record(const char* name, const std::tuple<Arguments...>& arguments)
   {
      std::ostringstream text;
      text << name << "(";
      std::apply(
         [&text](const auto&... values)
         {
            // Empty before the first value and ", " after it. An entry point without parameters
            // expands to no values and leaves this unused, hence the attribute.
            [[maybe_unused]] const char* separator = "";
            ((text << separator << format(values), separator = ", "), ...);
         },
         arguments);
      text << ")";
      // A recorder can still be called through an address kept from an earlier recording; the call
      // is then dropped.
      if (current() != nullptr)
      {
         current()->calls.push_back(text.str());
      }
   }

   // Chooses the answer by result type alone, so entry points with the same result type answer
   // alike.
   template <typename Result>
   static Result answer()
   {
      if constexpr (std::is_void_v<Result>)
      {
         return;
      }
      else if constexpr (std::is_same_v<Result, int>)
      {
         // GLint and BOOL are both int, so this covers them together.
         return 1;
      }
      else if constexpr (std::is_same_v<Result, HDC> || std::is_same_v<Result, HGLRC>)
      {
         // Only the address matters: it gives a non-null handle that stays the same from call to
         // call. It must not be used as a real handle.
         static char handle;
         return reinterpret_cast<Result>(&handle);
      }
      else
      {
         // Zero for unsigned results and null for pointers. A GLenum result of 0 reads as
         // GL_NO_ERROR.
         return Result{};
      }
   }

private:
   template <typename T>
   static std::string format(const T& value)
   {
      std::ostringstream text;
      if constexpr (std::is_pointer_v<T>)
      {
         // The address itself would differ from run to run, so only whether there is one is noted.
         text << (value == nullptr ? "null" : "ptr");
      }
      else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, std::string>)
      {
         // The stream's default six significant digits apply: 1.0f becomes "1" and 1234567.0
         // becomes "1.23457e+06". Expected texts must be written that way.
         text << value;
      }
      else
      {
         // The plus promotes byte-sized values to int, so a GLubyte of 65 prints as "65" and not
         // as "A".
         text << +value;
      }
      return text.str();
   }

   static void install();
};

namespace RecordingGLCells
{
// The arguments parameter arrives with its own parentheses, so it directly forms the call to
// make_tuple.
#define ORBRIX_RECORDER(group, result, name, parameters, arguments)             \
   inline result name parameters                                               \
   {                                                                           \
      RecordingGL::record(#name, std::make_tuple arguments);                   \
      return RecordingGL::answer<result>();                                    \
   }
// The context functions are listed without their "wgl" prefix, which is added here so that the
// recorder and the logged name carry it.
#define ORBRIX_CONTEXT_RECORDER(group, result, name, parameters, arguments) \
   ORBRIX_RECORDER(group, result, wgl##name, parameters, arguments)
   ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_RECORDER)
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_RECORDER)
   ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_RECORDER)
   ORBRIX_GLU_FUNCTIONS(ORBRIX_RECORDER)
   ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_CONTEXT_RECORDER)
   ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_RECORDER)
   ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_RECORDER)
#undef ORBRIX_RECORDER
#undef ORBRIX_CONTEXT_RECORDER

   inline const GLubyte* answerString(GLenum name)
   {
      RecordingGL::record("glGetString", std::make_tuple(name));
      RecordingGL* recording = RecordingGL::current();
      if (recording == nullptr || recording->strings.count(name) == 0)
      {
         // A name the test gave no string for answers null, not an empty text.
         return nullptr;
      }
      return reinterpret_cast<const GLubyte*>(recording->strings[name].c_str());
   }

   // Logs the queried name but not the pointer, as in "glGetIntegerv(3379)". Without an entry in
   // numbers the caller's value stays untouched; with one, a single element is written, even for a
   // query such as the viewport that normally fills several.
   template <typename T>
   void answerNumber(const char* call, GLenum name, T* value)
   {
      RecordingGL::record(call, std::make_tuple(name));
      RecordingGL* recording = RecordingGL::current();
      if (recording != nullptr && recording->numbers.count(name) != 0)
      {
         *value = static_cast<T>(recording->numbers[name]);
      }
   }

   inline void answerIntegers(GLenum name, GLint* value)
   {
      answerNumber("glGetIntegerv", name, value);
   }

   inline void answerFloats(GLenum name, GLfloat* value)
   {
      answerNumber("glGetFloatv", name, value);
   }

   struct Entry
   {
      const char* name;
      PROC address;
   };

   inline PROC answerProcAddress(LPCSTR name)
   {
      // Wrapped in a string because format() would log a bare character pointer as "ptr".
      RecordingGL::record("wglGetProcAddress", std::make_tuple(std::string(name)));
#define ORBRIX_ENTRY(group, result, entry, parameters, arguments) \
   {#entry, reinterpret_cast<PROC>(&entry)},
      // Only extension functions are listed, so asking for a core function here gives null.
      static const Entry entries[] = {
         ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_ENTRY)
         ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_ENTRY)
      };
#undef ORBRIX_ENTRY
      for (const Entry& entry : entries)
      {
         if (std::strcmp(entry.name, name) == 0)
         {
            return entry.address;
         }
      }
      return nullptr;
   }

   // The recorder of any entry point by its exported name ("wgl" and the name for the context
   // functions), for fake libraries.
   inline void* find(const char* name)
   {
      // Searched before the generated table, so these four names give the versions that answer
      // from the recording rather than plain recorders.
      const Entry answering[] = {
         {"glGetString", reinterpret_cast<PROC>(&answerString)},
         {"glGetIntegerv", reinterpret_cast<PROC>(&answerIntegers)},
         {"glGetFloatv", reinterpret_cast<PROC>(&answerFloats)},
         {"wglGetProcAddress", reinterpret_cast<PROC>(&answerProcAddress)},
      };
      for (const Entry& entry : answering)
      {
         if (std::strcmp(entry.name, name) == 0)
         {
            return reinterpret_cast<void*>(entry.address);
         }
      }
#define ORBRIX_ENTRY(group, result, entry, parameters, arguments) \
   {#entry, reinterpret_cast<PROC>(&entry)},
// The adjacent literals join into the exported name, matching the recorder made with the same
// prefix.
#define ORBRIX_CONTEXT_ENTRY(group, result, entry, parameters, arguments) \
   {"wgl" #entry, reinterpret_cast<PROC>(&wgl##entry)},
      static const Entry entries[] = {
         ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_ENTRY)
         ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_ENTRY)
         ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_ENTRY)
         ORBRIX_GLU_FUNCTIONS(ORBRIX_ENTRY)
         ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_CONTEXT_ENTRY)
         ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_ENTRY)
         ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_ENTRY)
      };
#undef ORBRIX_ENTRY
#undef ORBRIX_CONTEXT_ENTRY
      for (const Entry& entry : entries)
      {
         if (std::strcmp(entry.name, name) == 0)
         {
            return reinterpret_cast<void*>(entry.address);
         }
      }
      return nullptr;
   }
}

// Defined after the namespace because it takes the addresses of the recorders there.
inline void RecordingGL::install()
{
   using namespace RecordingGLCells;
// Live and saved cells get the same recorder, so copying one table over the other keeps calls
// recorded.
#define ORBRIX_INSTALL(group, result, name, parameters, arguments) \
   gGL.name = &RecordingGLCells::name;                             \
   gGLSaved.name = &RecordingGLCells::name;
#define ORBRIX_INSTALL_CONTEXT(group, result, name, parameters, arguments) \
   ORBRIX_INSTALL(group, result, wgl##name, parameters, arguments)
#define ORBRIX_INSTALL_WGLEXT(group, result, name, parameters, arguments) \
   gWGLEXT.name = &RecordingGLCells::name;
   // The lists must be expanded before the four assignments that follow them, which overwrite
   // plain recorders with the answering versions.
   ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_INSTALL)
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_INSTALL)
   ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_INSTALL)
   ORBRIX_GLU_FUNCTIONS(ORBRIX_INSTALL)
   ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_INSTALL_CONTEXT)
   ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_INSTALL)
   ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_INSTALL_WGLEXT)
#undef ORBRIX_INSTALL
#undef ORBRIX_INSTALL_CONTEXT
#undef ORBRIX_INSTALL_WGLEXT
   gGL.glGetString = gGLSaved.glGetString = &answerString;
   gGL.glGetIntegerv = gGLSaved.glGetIntegerv = &answerIntegers;
   gGL.glGetFloatv = gGLSaved.glGetFloatv = &answerFloats;
   gGL.wglGetProcAddress = gGLSaved.wglGetProcAddress = &answerProcAddress;
}
