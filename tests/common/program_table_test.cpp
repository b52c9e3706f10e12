// The table of programs (registry/program_table.hpp) against what else names
// a program: the build's registration (add_suite_program, handed in as
// SUITE_REGISTERED_PROGRAMS), the NAME line of each manual page and the
// example each program has.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "registry/program_table.hpp"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(program_table_test, lists_the_registered_programs_in_their_order) {
    std::vector<std::string> table;
    for (const suite_program& p : suite_program_table) {
        table.emplace_back(p.name);
    }
    std::vector<std::string> registered;
    std::istringstream list(SUITE_REGISTERED_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) {
        registered.push_back(name);
    }
    EXPECT_EQ(table, registered);
}

// The text of a NAME line as it reads: "\\-" is a minus, "\\(en" a dash.
std::string unescaped(std::string line) {
    for (const auto& [from, to] : {std::pair{"\\-", "-"}, std::pair{"\\(en", "\u2013"}}) {
        for (std::size_t at = line.find(from); at != std::string::npos;
             at = line.find(from, at + std::string_view(to).size())) {
            line.replace(at, std::string_view(from).size(), to);
        }
    }
    return line;
}

// The page shows the table's title; the manual page's NAME line says the same.
TEST(program_table_test, each_title_is_the_manual_pages_name_line) {
    for (const suite_program& p : suite_program_table) {
        const std::string page = read_file(std::string(SUITE_SOURCE_DIR) + "/man/" + p.name + ".1");
        const std::size_t start = page.find(".SH NAME\n");
        ASSERT_NE(start, std::string::npos) << p.name;
        const std::size_t first = start + std::string_view(".SH NAME\n").size();
        const std::string line = page.substr(first, page.find('\n', first) - first);
        EXPECT_EQ(unescaped(line), std::string(p.name) + " - " + p.title);
    }
}

TEST(program_table_test, each_program_has_its_about_text_and_example) {
    for (const suite_program& p : suite_program_table) {
        EXPECT_STREQ(p.about->name, p.name);
        EXPECT_FALSE(
            read_file(std::string(SUITE_SOURCE_DIR) + "/examples/" + p.name + ".in").empty())
            << p.name;
    }
}

}  // namespace
