// Placing an image map's frames on power-of-two texture pages, building the page bitmaps with
// their filter borders, handing them to the texture manager, and the packing report and dump.
#include "O2D/o2dImageMapDatablock.h"

#include "O2D/o2dImagePageWriter.h"
#include "console/console.h"
#include "console/pathExpansion.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/utility.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <cstring>

namespace
{
   U64 areaOf(U64 width, U64 height)
   {
      return width * height;
   }
}

void o2dImageMapDatablock::PackState::initPackTree(U32 width, U32 height)
{
   nodes.clear();
   PackNode root;
   root.width = width;
   root.height = height;
   root.freeWidth = width;
   root.freeHeight = height;
   nodes.push_back(root);
   this->root = 0;
}

S32 o2dImageMapDatablock::PackState::insert(U32 width, U32 height, U32 narrowestToCome)
{
   return insertAt(root, width, height, narrowestToCome);
}

// First fit: the free leaf met first, first children before second ones. Neither shortcut
// below changes a placement; without them each insert would walk again every part of the tree
// that earlier frames filled.
// - A subtree whose free leaves are all narrower or lower than the frame is skipped.
// - A child whose free leaves are all lower than this frame or narrower than every frame still
//   to come is dead for good (frames come lowest first): it is cut out, its sibling taking its
//   parent's place, so the walks that follow no longer pass through it.
S32 o2dImageMapDatablock::PackState::insertAt(S32 index, U32 width, U32 height, U32 narrowestToCome)
{
   const auto dead = [&](S32 child)
   {
      const PackNode& node = nodes[size_t(child)];
      return node.freeHeight < height || node.freeWidth < narrowestToCome;
   };
   for (;;)
   {
      const PackNode node = nodes[size_t(index)];
      if (node.freeWidth < width || node.freeHeight < height)
      {
         return -1;
      }
      if (node.firstChild != -1)
      {
         if (dead(node.firstChild) || dead(node.secondChild))
         {
            const S32 kept = dead(node.firstChild) ? node.secondChild : node.firstChild;
            replaceByChild(index, kept);
            index = kept;
            continue;
         }
         const S32 placed = insertAt(node.firstChild, width, height, narrowestToCome);
         if (placed != -1)
         {
            return placed;
         }
         index = node.secondChild;
         continue;
      }
      // A free leaf at least as large as the frame.
      if (node.width == width && node.height == height)
      {
         PackNode& taken = nodes[size_t(index)];
         taken.freeWidth = 0;
         taken.freeHeight = 0;
         updateFreeSizes(taken.parent);
         return index;
      }
      const U32 dw = node.width - width;
      const U32 dh = node.height - height;
      PackNode first;
      PackNode second;
      first.x = second.x = node.x;
      first.y = second.y = node.y;
      if (dw > dh)
      {
         first.width = width;
         first.height = node.height;
         second.x = node.x + width;
         second.width = dw;
         second.height = node.height;
      }
      else
      {
         first.width = node.width;
         first.height = height;
         second.y = node.y + height;
         second.width = node.width;
         second.height = dh;
      }
      for (PackNode* child : {&first, &second})
      {
         child->parent = index;
         child->freeWidth = child->width;
         child->freeHeight = child->height;
      }
      const S32 firstIndex = S32(nodes.size());
      nodes.push_back(first);
      nodes.push_back(second);
      nodes[size_t(index)].firstChild = firstIndex;
      nodes[size_t(index)].secondChild = firstIndex + 1;
      index = firstIndex;
   }
}

void o2dImageMapDatablock::PackState::replaceByChild(S32 index, S32 child)
{
   const S32 parent = nodes[size_t(index)].parent;
   nodes[size_t(child)].parent = parent;
   if (parent == -1)
   {
      root = child;
      return;
   }
   PackNode& above = nodes[size_t(parent)];
   if (above.firstChild == index)
   {
      above.firstChild = child;
   }
   else
   {
      above.secondChild = child;
   }
}

void o2dImageMapDatablock::PackState::updateFreeSizes(S32 index)
{
   // Nodes split on the way down still hold their sizes as leaves; above the first node whose
   // sizes stay, nothing changes. (A node above a cut may hold sizes of the part cut away: too
   // large is safe, it only skips less.)
   while (index != -1)
   {
      PackNode& node = nodes[size_t(index)];
      const PackNode& first = nodes[size_t(node.firstChild)];
      const PackNode& second = nodes[size_t(node.secondChild)];
      const U32 freeWidth = std::max(first.freeWidth, second.freeWidth);
      const U32 freeHeight = std::max(first.freeHeight, second.freeHeight);
      if (freeWidth == node.freeWidth && freeHeight == node.freeHeight)
      {
         return;
      }
      node.freeWidth = freeWidth;
      node.freeHeight = freeHeight;
      index = node.parent;
   }
}

void o2dImageMapDatablock::calculateTexturePages(PackState& state)
{
   for (U32 pageIndex = 0; !state.inputs.empty(); ++pageIndex)
   {
      U32 width = 0;
      U32 height = 0;
      U32 frames = 0;
      calculatePageSize(state, width, height, frames);
      TexturePage page;
      page.pageIndex = pageIndex;
      page.frameCount = frames;
      page.width = width;
      page.height = height;
      const U64 unused = placePageFrames(state, page);
      mPages.push_back(std::move(page));
      mTotalTexels += U32(areaOf(width, height));
      mUnusedTexels += U32(unused);
   }
   if (mFrames.size() > 1)
   {
      std::sort(mFrames.begin(), mFrames.end(),
                [](const Frame& a, const Frame& b) { return a.sourceIndex < b.sourceIndex; });
   }
}

void o2dImageMapDatablock::calculatePageSize(PackState& state, U32& bestWidth, U32& bestHeight,
                                             U32& bestFrames)
{
   std::vector<FrameInput>& inputs = state.inputs;
   std::sort(inputs.begin(), inputs.end(),
             [](const FrameInput& a, const FrameInput& b) { return a.paddedHeight > b.paddedHeight; });
   state.narrowest.resize(inputs.size());
   for (size_t i = 0; i < inputs.size(); ++i)
   {
      state.narrowest[i] = i == 0 ? inputs[i].paddedWidth : std::min(state.narrowest[i - 1], inputs[i].paddedWidth);
   }
   U64 needed = 0;
   U32 minimumWidth = 0;
   for (const FrameInput& input : inputs)
   {
      needed += areaOf(input.paddedWidth, input.paddedHeight);
      minimumWidth = std::max(minimumWidth, input.paddedWidth);
   }
   const U32 limit = mMaxTextureSize;
   const U64 limitArea = areaOf(limit, limit);
   // The width that the shortest frames need side by side in a page of height H.
   const auto estimatePageWidth = [&inputs](U32 height)
   {
      U64 sum = 0;
      for (size_t i = inputs.size(); i-- > 0;)
      {
         sum += inputs[i].paddedWidth;
         if (i == 0 || inputs[i].paddedHeight + inputs[i - 1].paddedHeight <= height)
         {
            break;
         }
      }
      return sum;
   };
   const auto tryPageSize = [&state](U32 width, U32 height, U64& unused, U32& frames)
   {
      state.initPackTree(width, height);
      unused = areaOf(width, height);
      frames = 0;
      for (size_t i = state.inputs.size(); i-- > 0;)
      {
         const FrameInput& input = state.inputs[i];
         if (state.insert(input.paddedWidth, input.paddedHeight, state.narrowest[i]) != -1)
         {
            unused -= areaOf(input.paddedWidth, input.paddedHeight);
            frames++;
         }
      }
   };

   // The sizes to try follow from the frames alone, never from how a try went.
   struct Trial
   {
      U32 width;
      U32 height;
      bool tried = false;
      U64 unused = 0;
      U32 frames = 0;
   };
   std::vector<Trial> trials;
   U32 height = nextPowerOfTwo(inputs.back().paddedHeight);
   U32 width = limit;
   U64 estimate = 0;
   U32 estimatedHeight = 0;
   do
   {
      mIterations++;
      const U64 area = areaOf(width, height);
      if (area >= needed && height != estimatedHeight)
      {
         estimate = estimatePageWidth(height);
         estimatedHeight = height;
      }
      if (area < needed || width < estimate || estimate > limit)
      {
         height *= 2;
         continue;
      }
      trials.push_back({width, height});
      width /= 2;
   } while (height <= limit && width >= minimumWidth);

   const auto run = [&tryPageSize](Trial& trial)
   {
      if (!trial.tried)
      {
         tryPageSize(trial.width, trial.height, trial.unused, trial.frames);
         trial.tried = true;
      }
   };
   // Preferring frames per page, the choice is the last size that takes the most frames: when a
   // size takes every frame, no earlier size can win over it, and trying from the last one on
   // finds it without trying the others (a page of many frames costs one try instead of one a
   // size).
   if (mPreferPerf)
   {
      for (size_t i = trials.size(); i-- > 0;)
      {
         run(trials[i]);
         if (trials[i].frames != 0 && trials[i].frames == inputs.size())
         {
            bestWidth = trials[i].width;
            bestHeight = trials[i].height;
            bestFrames = trials[i].frames;
            return;
         }
      }
   }

   bestWidth = limit;
   bestHeight = limit;
   bestFrames = 0;
   U64 bestUnused = limitArea;
   U32 bestSquareness = limit;
   bool taken = false;
   for (Trial& trial : trials)
   {
      run(trial);
      const U32 squareness = trial.width > trial.height ? trial.width - trial.height : trial.height - trial.width;
      bool take = !taken;
      if (mPreferPerf)
      {
         take = take || trial.frames > bestFrames ||
                (trial.frames == bestFrames && (squareness < bestSquareness || trial.unused < limitArea));
      }
      else
      {
         take = take || trial.unused < bestUnused ||
                (trial.unused == bestUnused && (squareness < bestSquareness || trial.frames > bestFrames));
      }
      if (take)
      {
         bestWidth = trial.width;
         bestHeight = trial.height;
         bestSquareness = squareness;
         bestFrames = trial.frames;
         // Preferring frames per page, the best's unused figure stays the whole limit.
         if (!mPreferPerf)
         {
            bestUnused = trial.unused;
         }
      }
      taken = true;
   }
}

U32 o2dImageMapDatablock::placePageFrames(PackState& state, TexturePage& page)
{
   const U32 width = page.width;
   const U32 height = page.height;
   const U32 pageIndex = page.pageIndex;
   state.initPackTree(width, height);
   U64 unused = areaOf(width, height);
   const F32 rW = 1.0f / F32(width);
   const F32 rH = 1.0f / F32(height);
   std::vector<FrameInput> setAside;
   for (size_t i = state.inputs.size(); i-- > 0;)
   {
      const FrameInput& input = state.inputs[i];
      const S32 placed = state.insert(input.paddedWidth, input.paddedHeight, state.narrowest[i]);
      if (placed == -1)
      {
         setAside.push_back(input);
         continue;
      }
      unused -= areaOf(input.paddedWidth, input.paddedHeight);
      const PackNode& node = state.nodes[size_t(placed)];
      const S32 border = mFilterPad ? 1 : 0;
      Frame frame;
      frame.sourceIndex = input.frameNumber;
      frame.page = pageIndex;
      frame.sourceArea = RectI(input.x, input.y, input.width, input.height);
      frame.pageArea = RectI(S32(node.x) + border, S32(node.y) + border, S32(node.width) - 2 * border,
                             S32(node.height) - 2 * border);
      frame.texCoords.left = F32(frame.pageArea.point.x) * rW;
      frame.texCoords.top = F32(frame.pageArea.point.y) * rH;
      frame.texCoords.width = F32(frame.pageArea.extent.x) * rW;
      frame.texCoords.height = F32(frame.pageArea.extent.y) * rH;
      frame.texCoords.right = frame.texCoords.left + frame.texCoords.width;
      frame.texCoords.bottom = frame.texCoords.top + frame.texCoords.height;
      mFrames.push_back(frame);
   }
   // The leaves of every node ever split (cut out of the tree or not) cover the page once each;
   // those no frame took are its gaps.
   for (const PackNode& node : state.nodes)
   {
      if (node.firstChild == -1 && node.freeWidth != 0)
      {
         page.gaps.push_back(RectI(S32(node.x), S32(node.y), S32(node.width), S32(node.height)));
      }
   }
   // Walked shortest first: reversed, the frames left over are tallest first again.
   std::reverse(setAside.begin(), setAside.end());
   state.inputs.swap(setAside);
   return U32(unused);
}

void o2dImageMapDatablock::reportPacking() const
{
   for (const Frame& frame : mFrames)
   {
      Con::print("Frame Output: %.4d is %.4d(w) x %.4d(h) - Relocated Src:(%.4d,%.4d) to Dst:(%.4d,%.4d) on "
                 "Page %.4d)",
                 S32(frame.sourceIndex), frame.pageArea.extent.x, frame.pageArea.extent.y,
                 frame.sourceArea.point.x, frame.sourceArea.point.y, frame.pageArea.point.x,
                 frame.pageArea.point.y, S32(frame.page));
   }
   for (const TexturePage& page : mPages)
   {
      Con::print("Texture Page: %.4d is %.4d(w) x %.4d(h) and contains %.4d frames", S32(page.pageIndex),
                 S32(page.width), S32(page.height), S32(page.frameCount));
   }
   Con::print("Fitted in %.4d texture(s) in %.4d iteration(s) occupying %d texel(s) with %d unused texel(s).",
              S32(mPages.size()), S32(mIterations), S32(mTotalTexels), S32(mUnusedTexels));
   Con::print("Fit Percentage is therefore %0.2f%%",
              100.0 - 100.0 * F64(mUnusedTexels) / F64(std::max<U32>(mTotalTexels, 1)));
   Con::print("Percentage change from original is %0.2f%%",
              100.0 * F64(mTotalTexels) /
                 (F64(nextPowerOfTwo(mSourceWidth)) * F64(nextPowerOfTwo(mSourceHeight))));
   Con::print("Total Time Taken: %0.3f sec(s)\n", F64(mSecondsTaken));
}

bool o2dImageMapDatablock::loadTextures()
{
   if (mTexturesLoaded)
   {
      unloadTextures();
   }
   if (mImageMode == LinkMode)
   {
      // The members' pages are drawn through the members, which must keep them loaded.
      for (const SimObjectPtr<o2dImageMapDatablock>& member : mLinkedMaps)
      {
         if (member)
         {
            mHeldMembers.push_back(member);
            member->acquireTextures();
         }
      }
      mTexturesLoaded = true;
      return true;
   }
   if (!loadSourceBitmap())
   {
      return false;
   }
   const GBitmap& source = *mSourceBitmap;
   std::vector<std::vector<o2dPagePiece>> pieces = pagePieces(source);
   if (!mTexturesBuiltOnce && Con::getBoolVariable("$pref::O2D::imageMapDumpTextures", false))
   {
      dumpPages(source, pieces);
   }
   const bool alphaTable = mImageName && std::strstr(mImageName, ".pp") != nullptr;
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      TexturePage& page = mPages[i];
      // The page is written band by band straight into its texture: the frames, their borders and
      // the gaps write every texel once.
      const U32 bandRows = std::min(page.height, TextureManager::bandRows(page.width * source.getBytesPerTexel()));
      GBitmap band(page.width, bandRows, source.getFormat(), false);
      band.mForce16Bit = source.mForce16Bit;
      band.mAlphaTable = alphaTable;
      band.mImageMapColor = mMountColor;
      band.mImageMapFlag = mUseMountColor;
      o2dPageWriter writer(source, std::move(pieces[i]));
      char name[32];
      strFormat(name, sizeof(name), "%d_%d", S32(getId()), S32(i));
      TextureRecord* record = TextureManager::registerWrittenTexture(
         name, page.height, band, true,
         [&writer](U32, U32 rows, GBitmap& written)
         { writer.writeNextRows(rows, written.getWritableBits(0), written.getWidth() * written.getBytesPerTexel()); });
      if (record != page.texture.getRecord())
      {
         page.texture = TextureRef(record);
      }
      glBindTexture(GL_TEXTURE_2D, page.texture ? page.texture.getGLName() : 0);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   }
   unloadSourceBitmap();
   applyFilterMode(FilterMode(mFilterMode));
   mTexturesBuiltOnce = true;
   mTexturesLoaded = true;
   return true;
}

void o2dImageMapDatablock::unloadTextures()
{
   if (mImageMode == LinkMode)
   {
      for (const SimObjectPtr<o2dImageMapDatablock>& member : mHeldMembers)
      {
         if (member)
         {
            member->releaseTextures();
         }
      }
      mHeldMembers.clear();
   }
   else
   {
      for (TexturePage& page : mPages)
      {
         page.texture.unlock();
      }
   }
   mTexturesLoaded = false;
}

std::vector<std::vector<o2dPagePiece>> o2dImageMapDatablock::pagePieces(const GBitmap& source) const
{
   const S32 border = mFilterPad ? 1 : 0;
   std::vector<std::vector<o2dPagePiece>> pieces(mPages.size());
   for (size_t i = 0; i < mPages.size(); ++i)
   {
      for (const RectI& gap : mPages[i].gaps)
      {
         pieces[i].push_back(o2dPagePiece::gap(gap));
      }
   }
   for (const Frame& frame : mFrames)
   {
      if (frame.page < pieces.size())
      {
         pieces[frame.page].push_back(o2dPagePiece::frame(source, frame.sourceArea, frame.pageArea, border));
      }
   }
   return pieces;
}

void o2dImageMapDatablock::dumpPages(const GBitmap& source,
                                     const std::vector<std::vector<o2dPagePiece>>& pieces) const
{
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      char name[64];
      strFormat(name, sizeof(name), "imageMapDump/%d_Page_%d.png", S32(getId()), S32(i));
      char path[1024];
      FileStream stream;
      // A page that cannot be written is skipped.
      if (gResourceManager && expandScriptFilename(name, path, sizeof(path)) &&
          gResourceManager->openFileForWrite(path, stream))
      {
         // The same writer as the texture's, given the whole page at once.
         GBitmap page(mPages[i].width, mPages[i].height, source.getFormat(), false);
         o2dPageWriter(source, pieces[i])
            .writeNextRows(page.getHeight(), page.getWritableBits(0), page.getWidth() * page.getBytesPerTexel());
         page.writePNG(stream);
      }
   }
}

void o2dImageMapDatablock::applyFilterMode(FilterMode mode)
{
   const GLint filter = mode == FilterNone ? GL_NEAREST : GL_LINEAR;
   for (TexturePage& page : mPages)
   {
      if (!page.texture)
      {
         continue;
      }
      glBindTexture(GL_TEXTURE_2D, page.texture.getGLName());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      page.texture->filterNearest = mode == FilterNone;
   }
}
