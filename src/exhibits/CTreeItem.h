#pragma once

#include "exhibits/CExhibitHit.h"

#include <cstdint>
#include <string>

class CExhibit;

enum ETreeItemType {
    tiTranscript = 0,
    tiTranscriptWithVideo = 1,
    tiExhibit = 2,
    tiPrimaryName = 3,
    tiAlternatesFolder = 4,
    tiAlternateName = 5,
    tiHit = 6,
};

// The record behind one node of the exhibit tree.
class CTreeItem {
public:
    using TreeHandle = void*;  // the tree widget's own item, opaque here

    CTreeItem(std::int32_t type, std::int32_t exhibit);
    CTreeItem(std::int32_t exhibit, const CExhibitHit& hit);

    std::int32_t GetId() const { return m_iId; }
    std::int32_t GetType() const { return m_iType; }
    void SetType(std::int32_t type) { m_iType = type; }
    std::int32_t GetExhibit() const { return m_iExhibit; }
    TreeHandle GetTreeItem() const { return m_hTreeItem; }
    void SetTreeItem(TreeHandle item) { m_hTreeItem = item; }
    const CExhibitHit& GetHit() const { return m_hit; }
    const std::string& GetData() const { return m_szData; }
    void SetData(const std::string& data) { m_szData = data; }

    // The node as log lines about tree operations name it.
    std::string Describe(const CExhibit* exhibit) const;

private:
    std::int32_t m_iId;
    std::int32_t m_iType;
    std::int32_t m_iExhibit;
    TreeHandle m_hTreeItem = nullptr;
    CExhibitHit m_hit;
    std::string m_szData;
};
