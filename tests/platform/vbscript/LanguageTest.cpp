/*
 * Runs small scripts through vbstest::run and checks what they print or how they fail. Two
 * parameterized suites do the work: Language compares the collected output of scripts that must
 * end without an error, and LanguageErrors compares the number and line of an error that nothing
 * in the script handles. The tables of cases feed these suites, grouped by area of the language,
 * so a new case needs a table row and no new test body. Each case is a separate run whose script
 * text brings its own variables, procedures and classes, besides host objects such as Out and Bag.
 */
#include "ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

// A script expected to end normally. Errors may still occur inside it, as long as On Error Resume
// Next catches them and the script prints what it found in Err.
struct Case {
    const char* name;
    const char* code;
    // Arguments of one Echo are joined by a space and separate Echo calls by a bar, so Out.Echo 1,
    // 2 followed by Out.Echo 3 is expected as "1 2|3". An Empty argument prints as nothing but
    // keeps its space.
    const char* output;
};

// googletest finds this overload through the argument's namespace and uses it to show the
// parameter by name; without it a failure would print the raw bytes of three pointers.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Language : public ::testing::TestWithParam<Case> {};

// Checks the error number as well as the output, since a script that stops after its last Echo
// would otherwise pass.
TEST_P(Language, PrintsExpectedOutput)
{
    const Case& c = GetParam();
    const vbstest::Outcome outcome = vbstest::run(QString::fromUtf8(c.code));
    // EXPECT rather than ASSERT, so the output is compared even after an unexpected error and
    // shows how far the script got.
    EXPECT_EQ(outcome.errorNumber, 0) << outcome.description.toStdString() << " at line " << outcome.line << ": "
                                      << outcome.text.toStdString();
    // One side is a std::string, so the characters are compared and not the pointers.
    EXPECT_EQ(outcome.output.toStdString(), c.output);
}

// Some results hang on grouping. 2 ^ 3 ^ 2 goes from the left, 8 ^ 2 = 64, and 12 And 10 works on
// bits, giving 8. In a single-line If, statements after a colon stay in their branch, so "If False
// Then ... Else Out.Echo 2: Out.Echo 3" prints both. A For counter ends one step past the limit:
// 10, 7, 4, 1 leaves -2. Assigning without Set to a variable that holds an object writes the
// object's default member, so h = "replaced" also changes what Out prints.
const Case statements[] = {
    {"echo", "Out.Echo \"hi\"", "hi"},
    {"arithmetic", "Out.Echo 1 + 2 * 3, 2 ^ 3 ^ 2, -2 ^ 2, 7 \\ 2, 7 Mod 3, 7 / 2", "7 64 4 3 1 3.5"},
    {"concat", "x = \"a\" & 1 & True\nOut.Echo x", "a1True"},
    {"comparisons", "Out.Echo 1 < 2, \"a\" = \"A\", Not 1 = 2, 3 >= 3", "True False True True"},
    {"logic", "Out.Echo True And False, True Or False, True Xor True, False Eqv False, True Imp False, 12 And 10",
     "False True False True False 8"},
    {"literals", "Out.Echo &HFF, &H10&, &O17, 1.5E2, \"q\"\"q\", IsNothing", "255 16 15 150 q\"q "},
    {"block if", "x = 5\nIf x > 3 Then\n Out.Echo \"big\"\nElseIf x > 1 Then\n Out.Echo \"mid\"\nElse\n Out.Echo \"small\"\nEnd If",
     "big"},
    {"single-line if", "x = 1: If x = 1 Then Out.Echo \"one\": Out.Echo \"also\" Else Out.Echo \"no\"\nOut.Echo \"after\"",
     "one|also|after"},
    {"single-line if else", "If False Then Out.Echo 1 Else Out.Echo 2: Out.Echo 3", "2|3"},
    {"colon block if", "if true then:Out.Echo \"a\":end if:Out.Echo \"b\"", "a|b"},
    {"select case", "Dim a(3): a(0) = 1: a(1) = 5: a(2) = 12: a(3) = 0\nFor Each v In a\nSelect Case v\nCase 1, 2: Out.Echo \"low\"\nCase 3 To 10\n Out.Echo \"mid\"\nCase Is > 10: Out.Echo \"high\"\nCase Else: Out.Echo \"other\"\nEnd Select\nNext",
     "low|mid|high|other"},
    {"select case bounds", "For Each v In Array(2, 3, 10, 11)\nSelect Case v\nCase 3 To 10: Out.Echo \"in\"\nCase Else: Out.Echo \"out\"\nEnd Select\nNext\nFor Each v In Array(4, 5)\nSelect Case v\nCase Is >= 5: Out.Echo \"ge\"\nCase Else: Out.Echo \"lt\"\nEnd Select\nNext",
     "out|in|in|out|lt|ge"},
    {"for step", "For i = 10 To 1 Step -3: s = s & i & \",\": Next: Out.Echo s, i", "10,7,4,1, -2"},
    {"for fraction step", "For x = 0 To 1 Step 0.25: n = n + 1: Next: Out.Echo n", "5"},
    {"for each array", "Dim a(2): a(0) = 1: a(1) = 2: a(2) = 3\nFor Each v In a: t = t + v: Next: Out.Echo t", "6"},
    {"for each host enumerator", "For Each v In Out: s = s & v: Next: Out.Echo s", "abc"},
    {"for each count item", "For Each v In Bag: s = s & v: Next: Out.Echo s", "xy"},
    {"do loops", "i = 0\nDo While i < 3: i = i + 1: Loop\nDo: i = i + 1: Loop Until i >= 5\nDo Until i = 7\ni = i + 1\nLoop\nDo\n i = i + 1\nLoop While i < 9\nOut.Echo i",
     "9"},
    {"while wend", "i = 0\nWhile i < 4\n i = i + 1\nWend\nOut.Echo i", "4"},
    {"exit nested", "For i = 1 To 3\n Do\n  If i = 2 Then Exit For\n  Exit Do\n Loop\n Out.Echo i\nNext\nOut.Echo \"end\" & i",
     "1|end2"},
    {"exit function inside loops", "Function F()\nFor i = 1 To 10\nDo\nF = i\nIf i = 3 Then Exit Function\nExit Do\nLoop\nNext\nEnd Function\nOut.Echo F()",
     "3"},
    {"with nested", "Class P\nPublic Name, Child\nEnd Class\nSet a = New P: Set a.Child = New P\nWith a\n .Name = \"outer\"\n With .Child\n  .Name = \"inner\"\n End With\nEnd With\nOut.Echo a.Name, a.Child.Name",
     "outer inner"},
    {"with host call", "With Out\n .Echo \"w\"\nEnd With", "w"},
    {"line continuation", "Out.Echo \"a\" & _\n  \"b\", _\r\n \"c\"", "ab c"},
    {"comments", "' comment\nRem another\nOut.Echo 1 ' trailing\nOut.Echo 2: Rem trailing", "1|2"},
    {"case insensitive", "DIM Abc: abc = 3: OUT.ECHO aBC: if TRUE then out.echo \"t\"", "3|t"},
    {"bracketed names", "[my var] = 4: Out.Echo [my var] + 1", "5"},
    {"redim preserve", "ReDim a(1): a(0) = \"x\": a(1) = \"y\"\nReDim Preserve a(2): a(2) = \"z\"\nFor Each v In a: s = s & v: Next\nOut.Echo s",
     "xyz"},
    {"two-dimensional array", "Dim m(1, 2): m(1, 2) = 7: Out.Echo m(1, 2) + m(0, 0)", "7"},
    {"erase", "ReDim a(3): Erase a: On Error Resume Next: x = a(0): Out.Echo Err.Number", "9"},
    {"const", "Const A = 2, B = -3\nConst C = \"t\"\nOut.Echo A * B, C", "-6 t"},
    {"const with padding", "Const vmOpenTable =  1\nConst kstClassesRoot = -2147483648\nOut.Echo vmOpenTable, kstClassesRoot",
     "1 -2147483648"},
    {"date literal", "Out.Echo #1/3/2003# - #1/1/2003#, #2003-01-01# = #1/1/2003#", "2 True"},
    {"set and default members", "Set h = Out\nOut = \"key\"\nOut.Echo h, h.KeyName\nh = \"replaced\"\nOut.Echo h, Out\nSet b = Bag\nOut.Echo b(2), Bag.Item(1)", "key key|replaced key|y x"},
    {"set requires an object", "On Error Resume Next\nSet x = 5\nOut.Echo Err.Number", "424"},
    {"call keyword variants", "Sub S(a): Out.Echo a: End Sub\nCall S(1): S 2: S (3): Call S((4))", "1|2|3|4"},
    {"function called as statement", "Function F(a): a = a + 1: F = 9: End Function\nx = 1: F x: Out.Echo x: Call F(x): Out.Echo x", "2|3"},
    {"empty null nothing", "Dim e: Out.Echo e = 0, e = \"\", IsEmptyLike\nSet o = Nothing: Out.Echo o Is Nothing, Null", "True True |True Null"},
};
// No name generator is given, so googletest numbers the cases by their place in the table, and a
// row inserted in the middle renumbers those after it. The prefix keeps the tables apart, so each
// instantiation of the same suite needs its own.
INSTANTIATE_TEST_SUITE_P(Statements, Language, ::testing::ValuesIn(statements));

// Arguments go by reference unless the parameter says ByVal or the argument has parentheses of its
// own. With x = 1, "Inc (x)" passes a copy and leaves 1, while in "Call Inc(x)" the parentheses
// only enclose the list, so x becomes 2. Host methods follow the same rule: Clamp turns v from 250
// into 100 but leaves w at -5 when called with (w). A name first assigned inside a Sub is local to
// it, so q is still empty for the module after S has run.
const Case procedures[] = {
    {"sub without parentheses", "Sub Greet(a, b)\nOut.Echo a & b\nEnd Sub\nGreet \"x\", \"y\"\nCall Greet(\"p\", \"q\")", "xy|pq"},
    {"function result", "Function Twice(n)\nTwice = n * 2\nEnd Function\nOut.Echo Twice(21)", "42"},
    {"byref default", "Sub Inc(n)\nn = n + 1\nEnd Sub\nx = 1: Inc x: Out.Echo x", "2"},
    {"byval", "Sub Inc(ByVal n)\nn = n + 1\nEnd Sub\nx = 1: Inc x: Out.Echo x", "1"},
    {"parenthesized argument is a copy", "Sub Inc(n)\nn = n + 1\nEnd Sub\nx = 1: Inc (x): Out.Echo x: Call Inc(x): Out.Echo x",
     "1|2"},
    {"parenthesized first of several", "Sub Add2(a, b)\na = a + 1: b = b + 1\nEnd Sub\nx = 1: y = 1: Add2 (x), y: Out.Echo x, y",
     "1 2"},
    {"host byref write-back", "v = 250: Out.Clamp v: Out.Echo v\nw = -5: Out.Clamp (w): Out.Echo w", "100|-5"},
    {"host swap", "a = 1: b = \"two\": Out.Swap a, b: Out.Echo a, b", "two 1"},
    {"host missing argument", "Out.Echo Out.Describe(), Out.Describe(4)", "-1 4"},
    {"recursion", "Function Fib(n)\nIf n < 2 Then\nFib = n\nElse\nFib = Fib(n - 1) + Fib(n - 2)\nEnd If\nEnd Function\nOut.Echo Fib(15)",
     "610"},
    {"implicit locals are local", "Sub S()\nq = 5\nEnd Sub\nS: Out.Echo IsEmptyVar(q)\nFunction IsEmptyVar(v)\nIsEmptyVar = (v = \"\")\nEnd Function",
     "True"},
    {"globals seen in procedures", "Dim g: g = 1\nSub S()\ng = g + 1\nEnd Sub\nS: S: Out.Echo g", "3"},
    {"procedures hoisted", "Out.Echo Later(2)\nFunction Later(x)\nLater = x + 1\nEnd Function", "3"},
    {"one-line sub", "Sub Proc00: temp00 = 1: End Sub\nProc00\nOut.Echo \"ok\"", "ok"},
    {"exit sub", "Sub S(n)\nIf n > 0 Then Exit Sub\nOut.Echo \"zero\"\nEnd Sub\nS 1: S 0", "zero"},
    {"getref", "Function Sq(x)\nSq = x * x\nEnd Function\nSet f = GetRef(\"Sq\")\nOut.Echo f(5)", "25"},
};
INSTANTIATE_TEST_SUITE_P(Procedures, Language, ::testing::ValuesIn(procedures));

// Class_Terminate runs as soon as the last reference goes, not at the end of the script: "term"
// comes before "end" after Set x = Nothing, and before "out" when a procedure's local goes out of
// scope. Class_Initialize can already call the object's other members: x starts at 1, Bump adds
// the 10 from Step1, and Get1 returns 11. An index on the object itself goes to its default
// property, so dd(21) is Item(21), which is 42.
const Case classes[] = {
    {"fields and methods", "Class Counter\nPrivate n\nSub Add(k): n = n + k: End Sub\nFunction Total(): Total = n: End Function\nEnd Class\nSet c = New Counter\nc.Add 2: c.Add 3\nOut.Echo c.Total()",
     "5"},
    {"properties", "Class T\nPrivate v\nProperty Get Value(): Value = v * 10: End Property\nProperty Let Value(x): v = x: End Property\nEnd Class\nSet tt = New T\ntt.Value = 4\nOut.Echo tt.Value",
     "40"},
    {"property set and me", "Class Node\nPrivate m_next\nPublic Name\nProperty Set NextNode(n): Set m_next = n: End Property\nProperty Get NextNode(): Set NextNode = m_next: End Property\nFunction Self(): Set Self = Me: End Function\nEnd Class\nSet a = New Node: a.Name = \"a\"\nSet b = New Node: b.Name = \"b\"\nSet a.NextNode = b\nOut.Echo a.NextNode.Name, a.Self().Name",
     "b a"},
    {"default property", "Class D\nPublic Default Property Get Item(i): Item = i * 2: End Property\nEnd Class\nSet dd = New D\nOut.Echo dd(21)",
     "42"},
    {"initialize and terminate", "Class L\nSub Class_Initialize(): Out.Echo \"init\": End Sub\nSub Class_Terminate(): Out.Echo \"term\": End Sub\nEnd Class\nSet x = New L\nOut.Echo \"mid\"\nSet x = Nothing\nOut.Echo \"end\"",
     "init|mid|term|end"},
    {"terminate at end of procedure", "Class L\nSub Class_Terminate(): Out.Echo \"term\": End Sub\nEnd Class\nSub S()\nDim o: Set o = New L\nOut.Echo \"in\"\nEnd Sub\nS\nOut.Echo \"out\"",
     "in|term|out"},
    {"class calls own members", "Class C\nPrivate x\nSub Class_Initialize: x = 1: Bump: End Sub\nSub Bump: x = x + Step1(): End Sub\nFunction Step1: Step1 = 10: End Function\nFunction Get1: Get1 = x: End Function\nEnd Class\nSet cc = New C: Out.Echo cc.Get1",
     "11"},
    {"typename of class", "Class Widget\nEnd Class\nSet w = New Widget\nOut.Echo w Is w", "True"},
};
INSTANTIATE_TEST_SUITE_P(Classes, Language, ::testing::ValuesIn(classes));

// Resume Next holds for the procedure that states it. When Inner has none, 1 / 0 leaves Inner at
// once, "not here" is skipped, and the caller goes on after the call with Err.Number 11. When
// Inner states it, Inner itself goes on and prints. On Error GoTo 0 also clears Err, hence 11 and
// then 0. Errors from host methods arrive with their number, source and description intact.
const Case errors[] = {
    {"resume next and err", "On Error Resume Next\nx = 1 / 0\nOut.Echo Err.Number, Err.Description\nErr.Clear\nOut.Echo Err.Number",
     "11 Division by zero|0"},
    {"host error reaches err", "On Error Resume Next\nOut.Fail\nOut.Echo Err.Number, Err.Source, Err.Description",
     "5003 Larkspur Registry Key not found"},
    {"raise any number", "On Error Resume Next\nErr.Raise -1000001, \"me\", \"stop\"\nOut.Echo Err.Number, Err.Source, Err.Description",
     "-1000001 me stop"},
    {"resume next is per procedure", "Sub Inner()\nx = 1 / 0\nOut.Echo \"not here\"\nEnd Sub\nOn Error Resume Next\nInner\nOut.Echo \"caller\", Err.Number",
     "caller 11"},
    {"goto 0 clears err and stops resuming", "On Error Resume Next\nx = 1 / 0\nOut.Echo Err.Number\nOn Error GoTo 0\nOut.Echo Err.Number", "11|0"},
    {"error in callee with its own handler", "Sub Inner()\nOn Error Resume Next\nx = 1 / 0\nOut.Echo \"inner\", Err.Number\nEnd Sub\nInner\nOut.Echo \"after\"",
     "inner 11|after"},
};
INSTANTIATE_TEST_SUITE_P(Errors, Language, ::testing::ValuesIn(errors));

// An indexed Property Let receives the index first and the assigned value last, so ww.Value(2) = 5
// calls it with i = 2 and x = 5. If the default property takes no index, the index passes on to
// the object it returns: hh(2) becomes Bag(2), "y". A For counter widens when it leaves the
// Integer range: 32766 and 32767 are Integer, the final 32768 is Long. The body may change the
// counter; set to 8 at 2, it still runs on to 10.
const Case more[] = {
    {"indexed property let", "Class W\nPrivate v(3)\nProperty Let Value(i, x): v(i) = x: End Property\nProperty Get Value(i): Value = v(i): End Property\nEnd Class\nSet ww = New W\nww.Value(2) = 5\nOut.Echo ww.Value(2)", "5"},
    {"index into a property without index", "Class H\nPublic Default Property Get Items(): Set Items = Bag: End Property\nEnd Class\nSet hh = New H\nOut.Echo hh.Items(1), hh(2)", "x y"},
    {"nested with and calls", "Class P\nPublic N\nFunction Twice(): Twice = N * 2: End Function\nEnd Class\nSet p1 = New P: p1.N = 4\nWith p1\n Out.Echo .Twice(), .N\nEnd With", "8 4"},
    {"string compare", "Out.Echo \"abc\" < \"abd\", \"B\" > \"a\", \"x\" & Empty & Null", "True False x"},
    {"local for counter types", "Sub S()\nDim i, t\nFor i = 32766 To 32767: t = t & TypeName(i) & \",\": Next\nOut.Echo t & TypeName(i), i\n"
     "For i = 1 To 10: If i = 2 Then i = 8\nt = i: Next: Out.Echo t\nFor i = 1 To 2 Step CLng(1): Next: Out.Echo TypeName(i)\nEnd Sub\nS",
     "Integer,Integer,Long 32768|10|Long"},
    {"local array elements", "Sub A()\nDim a(2), i\nFor i = 0 To 2: a(i) = i * 2: Next\nOut.Echo a(2) + a(1)\n"
     "On Error Resume Next\ni = 3: x = a(i)\nOut.Echo Err.Number\nEnd Sub\nA", "6|9"},
    {"integer overflow promotes", "x = 32767: x = x + 1: y = 2147483647: y = y + 1: Out.Echo x, y", "32768 2147483648"},
    {"terminate error is dropped", "Class T\nSub Class_Terminate(): x = 1 / 0: End Sub\nEnd Class\nSet t1 = New T: Set t1 = Nothing\nOut.Echo \"fine\"", "fine"},
};
INSTANTIATE_TEST_SUITE_P(More, Language, ::testing::ValuesIn(more));

// Inside procedures, tests, assignments, elements and arguments over locals
// and constants are read in place; values that are no plain numbers must
// still follow the general rules.
const Case inPlace[] = {
    {"if over a local and a constant",
     "Sub S()\nDim v, r, o\nFor Each v In Array(1, 2.5, \"3\", \"x\", Empty, Null, True, CLng(7), \"\", CDbl(1.9999))\n"
     "On Error Resume Next\nIf v < 2 Then\nr = \"lt\"\nElseIf v = 2.5 Then\nr = \"eq\"\nElse\nr = \"ge\"\nEnd If\n"
     "If Err.Number <> 0 Then r = r & Err.Number\nOn Error GoTo 0\no = o & r & \" \"\nNext\nOut.Echo o\nEnd Sub\nS",
     "lt eq ge lt13 lt ge lt ge lt13 lt "},
    {"if over two locals",
     "Sub S()\nDim a, b, o, p\nFor Each p In Array(Array(1, 2), Array(\"10\", \"9\"), Array(1, \"2\"), Array(Null, 1), "
     "Array(2.5, 2), Array(Empty, 0), Array(-1, True))\na = p(0): b = p(1)\n"
     "If a < b Then o = o & \"lt \" Else o = o & \"ge \"\nIf a = b Then o = o & \"eq \" Else o = o & \"ne \"\nNext\n"
     "Out.Echo o\nEnd Sub\nS",
     "lt ne lt ne lt ne ge ne ge ne ge eq ge eq "},
    {"if without else and elseif chains",
     "Function H(n)\nIf n < 1 Then\nH = \"small\"\nElseIf n < 10 Then\nH = n / 2\nEnd If\nEnd Function\n"
     "Out.Echo H(0), H(5), IsEmpty(H(50)), H(CLng(4)), H(2.5)",
     "small 2.5 True 2 1.25"},
    {"assignments between locals",
     "Sub S()\nDim a(2), b, c, d\na(0) = 1: b = a: b(0) = 9\nc = \"text\": d = c: c = 5\n"
     "Out.Echo a(0), b(0), d, c, TypeName(d)\nd = Null: c = d: Out.Echo IsNull(c)\n"
     "c = #1/2/2003#: d = c: Out.Echo TypeName(d)\nc = 5: c = \"x\": d = 7: d = c: Out.Echo d\nEnd Sub\nS",
     "1 9 text 5 String|True|Date|x"},
    {"element writes the general way",
     "Sub S()\nDim a(3), i, s, e\ni = 1.5: a(i) = \"r\": i = \"3\": a(i) = \"s\"\nOut.Echo a(2), a(3)\n"
     "On Error Resume Next\ni = 4: a(i) = 1: e = e & Err.Number & \" \": Err.Clear\n"
     "i = -1: a(i) = 1: e = e & Err.Number & \" \": Err.Clear\n"
     "s = \"str\": i = 0: s(i) = 1: e = e & Err.Number: Err.Clear\nOn Error GoTo 0\nOut.Echo e\nEnd Sub\nS",
     "r s|9 9 13"},
    {"sums of elements that are no numbers",
     "Sub S()\nDim a(3), i, s\na(0) = \"5\": a(1) = 2: a(2) = 2.5: a(3) = Empty: s = 0\n"
     "For i = 0 To 3: s = s + a(i): Next\nOut.Echo s, TypeName(s)\n"
     "a(0) = \"a\": On Error Resume Next: s = s + a(0): Out.Echo Err.Number\nEnd Sub\nS",
     "9.5 Double|13"},
    {"arrays by reference and shared copies",
     "Sub Fill(a)\nDim i\nFor i = 0 To UBound(a): a(i) = i * 2: Next\nEnd Sub\n"
     "Sub S()\nDim x(3), y\nFill x\ny = x\nFill y\ny(0) = 100\nOut.Echo x(3), x(0), y(0)\nEnd Sub\nS",
     "6 0 100"},
    {"recursion with arguments computed in place",
     "Function Fib(n)\nIf n < 2 Then\nFib = n\nElse\nFib = Fib(n - 1) + Fib(n - 2)\nEnd If\nEnd Function\n"
     "Function Depth(n)\nIf n <= 0 Then Depth = 0 Else Depth = Depth(n - 1) + 1\nEnd Function\n"
     "Out.Echo Fib(20), Fib(1.5), Fib(\"3\"), TypeName(Fib(CLng(10)))\n"
     "On Error Resume Next\nOut.Echo Depth(100)\nx = Depth(5000): Out.Echo Err.Number",
     "6765 1.5 2 Long|100|28"},
};
// A comparison that fails under Resume Next continues inside the Then branch, so "x" < 2 yields
// "lt" with error 13, whereas Null raises nothing and falls through to Else. Two strings compare
// as text, which puts "10" before "9". Indexes are converted to whole numbers, so 1.5 writes
// element 2 and "3" writes element 3. A sum starting at 0 takes "5", 2, 2.5 and Empty to 9.5.
// Depth(100) fits on the stack, while Depth(5000) must end in error 28 instead of crashing the
// process.
INSTANTIATE_TEST_SUITE_P(InPlace, Language, ::testing::ValuesIn(inPlace));

// A script expected to stop with an error it does not handle, whether raised while compiling or
// while running.
struct ErrorCase {
    const char* name;
    const char* code;
    int number;
    // Counted from 1, with a CR LF pair as one line end.
    int line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LanguageErrors : public ::testing::TestWithParam<ErrorCase> {};

// Compares only number and line; the description appears when the number is wrong but is not
// itself checked.
TEST_P(LanguageErrors, FailWithNumberAndLine)
{
    const ErrorCase& c = GetParam();
    const vbstest::Outcome outcome = vbstest::run(QString::fromUtf8(c.code));
    EXPECT_EQ(outcome.errorNumber, c.number) << outcome.description.toStdString();
    EXPECT_EQ(outcome.line, c.line);
}

const ErrorCase failures[] = {
    {"option explicit", "Option Explicit\r\nDim a\r\na = 1\r\nb = 2", 500, 4},
    {"option explicit in procedure", "Option Explicit\r\nSub S()\r\n  q = 1\r\nEnd Sub\r\nS", 500, 3},
    {"exit for outside loop", "Sub S()\r\nExit For\r\nEnd Sub", 1039, 2},
    {"exit sub in function", "Function F()\r\nExit Sub\r\nEnd Function", 1039, 2},
    {"exit do in while", "While True\r\nExit Do\r\nWend", 1039, 2},
    {"name redefined", "Dim a\r\nDim a", 1041, 2},
    {"parentheses on sub call", "Sub S(a, b): End Sub\r\nS(1, 2)", 1044, 2},
    {"unterminated string", "x = \"abc\r\n", 1033, 1},
    {"missing end if", "If x Then\r\ny = 1\r\n", 1014, 3},
    {"loop without do", "Loop", 1038, 1},
    {"invalid character", "x = 1 ? 2", 1032, 1},
    {"wrong argument count", "Sub S(a): End Sub\r\nS 1, 2", 450, 2},
    {"undefined procedure", "\r\nNoSuchThing 1", 13, 2},
    {"class not defined", "Set x = New Nowhere", 506, 1},
    {"no such member", "Out.Nope", 438, 1},
    {"subscript", "Dim a(2)\r\nx = a(3)", 9, 2},
    {"object required", "x = 1\r\nx.Foo", 424, 2},
    {"host error uncaught", "Out.Fail", 5003, 1},
};
INSTANTIATE_TEST_SUITE_P(Failures, LanguageErrors, ::testing::ValuesIn(failures));

// Eval and Execute work in the scope of the procedure that calls them: with a = 21 and b = 2, "a *
// b" gives 42, and "v = v + 5" changes the local v from 1 to 6. A variable declared by Execute
// lasts for the rest of that call, so a later Eval finds z and returns 4. ExecuteGlobal reaches
// past the procedure, so gv can be read at module level afterwards. Defining Proc00 a second time
// replaces the first without an error.
const Case dynamic[] = {
    {"eval in scope", "Function F(a)\nDim b: b = 2\nF = Eval(\"a * b\")\nEnd Function\nOut.Echo F(21)", "42"},
    {"execute defines global sub", "Execute \"Sub Proc00: temp00 = 1: End Sub\"\nExecute \"Sub Proc00: temp00 = 2: End Sub\"\nProc00\nOut.Echo \"ok\"",
     "ok"},
    {"execute in procedure scope", "Sub S()\nDim v: v = 1\nExecute \"v = v + 5\"\nOut.Echo v\nEnd Sub\nS", "6"},
 {"execute dim in procedure", "Sub S()\nExecute \"Dim z: z = 3\"\nOut.Echo Eval(\"z + 1\")\nEnd Sub\nS", "4"},
    {"executeglobal", "Sub S()\nExecuteGlobal \"gv = 7\"\nEnd Sub\nS\nOut.Echo gv", "7"},
    // A procedure's constants are folded into its code; Eval and Execute
    // still see them, and an assignment to one is refused as anywhere else.
    {"eval and execute see local const", "Option Explicit\nSub S()\nIf True Then\nConst Rate = 7\nEnd If\n"
     "Out.Echo Eval(\"rate * 2\")\nExecute \"Out.Echo Rate\"\nEnd Sub\nS", "14|7"},
    {"method's const in execute", "Class C\nFunction F()\nConst Size = 3\nExecute \"F = Size + 1\"\nEnd Function\nEnd Class\n"
     "Set o = New C\nOut.Echo o.F()", "4"},
    {"execute assigns local const", "Sub S()\nConst Rate = 7\nOn Error Resume Next\nExecute \"Rate = 8\"\n"
     "Out.Echo Err.Number, Err.Description, Rate\nEnd Sub\nS", "501 Illegal assignment: 'Rate' 7"},
    {"debug hook line", "Sub P(x)\nif true then:for qqa=1 to 2:y = eval(\"x\"):Next:Out.Echo y:end if:Out.Echo \"line\"\nEnd Sub\nP 3",
     "3|line"},
};
INSTANTIATE_TEST_SUITE_P(Dynamic, Language, ::testing::ValuesIn(dynamic));

// An array element passed by reference is bound to the element itself, its
// array locked while the call holds it. Whatever the callee does to the
// variable that held the array, no reference into it dangles (cases meant
// to run under AddressSanitizer too).
const Case byRefElements[] = {
    // The variable takes another value: the write lands in the array it let go.
    {"variable replaced", "Sub F(ByRef x)\n a = \"new\"\n x = String(40, \"x\")\nEnd Sub\n"
                          "a = Array(\"one\", \"two\")\nF a(1)\nOut.Echo a",
     "new"},
    {"local replaced by an array", "Sub F(ByRef x, ByRef a)\n a = Array(7)\n x = x & \"!\"\nEnd Sub\n"
                                   "Sub G()\n Dim b\n b = Array(\"p\", \"q\")\n F b(1), b\n Out.Echo Join(b, \",\")\nEnd Sub\nG",
     "7"},
    // An element holding the array whose element is held, let go from inside.
    {"nested holder let go", "Sub Inner(ByRef x)\n outer = Empty\n x = String(30, \"y\")\nEnd Sub\n"
                             "Sub Middle(ByRef held)\n Inner held(1)\n Out.Echo IsEmpty(outer)\nEnd Sub\n"
                             "outer = Array(Array(1, 2), 3)\nMiddle outer(0)",
     "True"},
    // The object holding the array goes while its method holds an element.
    {"field of a freed object", "Class C\n Public Cells\n Sub Class_Initialize: Cells = Array(1, 2): End Sub\n"
                                " Sub Run: Touch Cells(0): End Sub\nEnd Class\n"
                                "Sub Touch(ByRef x)\n Set o = Nothing\n x = String(20, \"z\")\nEnd Sub\n"
                                "Set o = New C\no.Run\nOut.Echo o Is Nothing",
     "True"},
    // More elements than a call keeps on its stack.
    {"many elements", "Sub S(a, b, c, d, e, f)\n Erase arr\nEnd Sub\nSub T(a, b, c, d, e, f)\n"
                      " arr = 0\n a = 1: b = 2: c = 3: d = 4: e = 5: f = 6\nEnd Sub\n"
                      "arr = Array(0, 0, 0, 0, 0, 0)\nOn Error Resume Next\n"
                      "S arr(0), arr(1), arr(2), arr(3), arr(4), arr(5)\nOut.Echo Err.Number\nErr.Clear\n"
                      "Call T(arr(0), arr(1), arr(2), arr(3), arr(4), arr(5))\nOut.Echo Err.Number, arr",
     "10|0 0"},
    // For Each over an array its variable lets go of.
    {"for each variable replaced", "Sub W()\n Dim a, v, s\n a = Array(\"a\", \"b\")\n"
                                   " For Each v In a\n  a = Empty\n  s = s & v\n Next\n Out.Echo s, IsEmpty(a)\nEnd Sub\nW",
     "ab True"},
};

// Reassigning and erasing differ while elements are held. Erase in S would destroy the locked
// array in place and is refused with error 10. In T, arr = 0 only lets the variable go, so there
// is no error, the six writes land in the old array and arr prints 0. In the same way, b becomes
// Array(7) and Join gives "7", without the "!" appended to the old element. For Each keeps its
// array too, so both "a" and "b" are visited although a is Empty after the first pass.
INSTANTIATE_TEST_SUITE_P(ByRefElements, Language, ::testing::ValuesIn(byRefElements));

} // namespace
