#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "TempDir.h"
#include "search/TkdBatch.h"

// The project fixture, with sources below In() and targets below Out().
class BatchFixture : public ::testing::Test {
protected:
    std::string In() const { return fixture.In(); }
    std::string Out() const { return fixture.Out(); }
    void File(const std::string& relative) const { tree.write("in/" + relative, "x"); }

    // The listed paths, below the "in" folder, in list order.
    std::vector<std::string> Search(const std::string& source, bool subfolders) {
        TkdBatch batch(project, &matcher);
        searchNotes.clear();
        batch.OnSearchNote = [this](const std::string& note) { searchNotes.push_back(note); };
        batch.StartSearch(source, Out(), subfolders);
        batch.WaitFor();
        EXPECT_TRUE(batch.IsFinished());
        searchErrors = batch.SearchErrors();
        return Relative(batch);
    }
    std::vector<std::string> Relative(const TkdBatch& batch) const {
        std::vector<std::string> names;
        for (TkdNode* node : batch.Entries())
            names.push_back(node->Source.rfind(In(), 0) == 0 ? node->Source.substr(In().size()) : node->Source);
        return names;
    }

    sw::test::ProjectFixture fixture;
    const sw::test::TempDir& tree = fixture.tmp;
    TkdProject& project = *fixture.project;
    TkdMatch& matcher = fixture.matcher;
    std::vector<std::string> searchErrors;  // of the last Search
    std::vector<std::string> searchNotes;   // of the last Search (set on the search thread, read after it)
};

using Names = std::vector<std::string>;
