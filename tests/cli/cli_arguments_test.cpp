/*
 * Feeds argument vectors to ParseCliArguments. Accepted forms are checked field by field, and each
 * refused form must leave arguments empty and give a non-empty error text.
 */
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarventa::cli {
namespace {

// Takes the vector by value so a test can pass a brace list directly.
ParsedArguments Parse(std::vector<std::string> args) {
    return ParseCliArguments(args);
}

TEST(CliArguments, AcceptsTheDocumentedForms) {
    const auto encode =
        Parse({"encode", "--key", "Secret", "--message=hi there", "in.png", "out.bmp"});
    ASSERT_TRUE(encode.arguments) << encode.error;
    EXPECT_EQ(encode.arguments->command, CliCommand::kEncode);
    EXPECT_EQ(encode.arguments->key, "Secret");
    EXPECT_EQ(encode.arguments->message, "hi there");
    EXPECT_EQ(encode.arguments->input, "in.png");
    EXPECT_EQ(encode.arguments->output, "out.bmp");

    // "--" ends the options, so a name beginning with '-' is still taken as the input.
    const auto decode = Parse({"decode", "--key-file", "k.txt", "--", "-odd name.bmp"});
    ASSERT_TRUE(decode.arguments) << decode.error;
    EXPECT_EQ(decode.arguments->keyFile, "k.txt");
    EXPECT_EQ(decode.arguments->input, "-odd name.bmp");

    const auto capacity = Parse({"capacity", "in.bmp"});
    ASSERT_TRUE(capacity.arguments);
    EXPECT_EQ(capacity.arguments->command, CliCommand::kCapacity);
    // With no key option the key stays empty rather than holding a default text.
    EXPECT_FALSE(capacity.arguments->key);

    // Several decode inputs, "-" among them, are collected in order in inputs, and --output fills
    // outputFile.
    const auto several = Parse({"decode", "--json", "--output", "o.txt", "a.bmp", "-", "c.bmp"});
    ASSERT_TRUE(several.arguments) << several.error;
    EXPECT_TRUE(several.arguments->json);
    EXPECT_EQ(several.arguments->outputFile, "o.txt");
    EXPECT_EQ(several.arguments->inputs, (std::vector<std::string>{"a.bmp", "-", "c.bmp"}));

    // Both input and output may be "-" here because the message comes from --message, not from
    // standard input.
    const auto piped = Parse({"encode", "--message", "hi", "--format", "bmp", "-", "-"});
    ASSERT_TRUE(piped.arguments) << piped.error;
    EXPECT_EQ(piped.arguments->input, "-");
    EXPECT_EQ(piped.arguments->output, "-");
    EXPECT_EQ(piped.arguments->format, "bmp");

    EXPECT_EQ(Parse({"--help"}).arguments->command, CliCommand::kHelp);
    // -h after a command still yields the help command rather than a decode.
    EXPECT_EQ(Parse({"decode", "-h"}).arguments->command, CliCommand::kHelp);
    EXPECT_EQ(Parse({"--version"}).arguments->command, CliCommand::kVersion);
}

TEST(CliArguments, RefusesWhatItCannotMeanWithAReason) {
    // Covers no command, an unknown command, too few or too many positionals, standard input
    // claimed twice, options that belong to the other command, a missing option value, a repeated
    // or conflicting key or message source, and an unknown option.
    const std::vector<std::string> cases[] = {
        {},
        {"hide", "a.bmp"},
        {"encode", "in.bmp"},
        {"decode"},
        {"encode", "a.bmp", "b.bmp", "c.bmp"},
        {"decode", "-", "-"},
        {"encode", "-", "out.bmp"},  // the message would come from standard input too
        {"encode", "--message-file", "-", "-", "out.bmp"},
        {"decode", "--message-file", "m", "a.bmp"},
        {"decode", "--format", "bmp", "a.bmp"},
        {"encode", "--json", "--message", "m", "in.bmp", "out.bmp"},
        {"decode", "--message", "hi", "a.bmp"},
        {"decode", "--key"},
        {"decode", "--key", "a", "--key", "b", "in.bmp"},
        {"decode", "--key", "a", "--key-file", "k", "in.bmp"},
        {"encode", "--message", "a", "--message-file", "m", "in.bmp", "out.bmp"},
        {"decode", "--colour", "in.bmp"},
    };
    for (const auto& args : cases) {
        const ParsedArguments parsed = ParseCliArguments(args);
        // Only the argument count is streamed, so a failure names its case by its length.
        EXPECT_FALSE(parsed.arguments) << args.size();
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
}  // namespace zarventa::cli
