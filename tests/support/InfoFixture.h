#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "support/TkdInfo.h"

// The project fixture with the support services; every target handed to the
// shell is recorded instead of opened.
struct InfoFixture : sw::test::ProjectFixture {
    std::vector<std::string> opened;
    std::unique_ptr<TkdInfo> info;

    TkdInfo& Make() {
        info.reset();
        info = std::make_unique<TkdInfo>(*app, Files(), [this](const std::string& target) { opened.push_back(target); });
        info->Project = project.get();
        return *info;
    }
};
