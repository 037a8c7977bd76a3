' A JSON text parsed character by character into objects, arrays and values:
' string slicing and concatenation, many small objects, calls through
' objects of different classes. The document is a recorded message of a web
' client (a periodic-table view), 156 operations long.
'
' The language has no inheritance: every value class carries the whole value
' interface (the Is* questions answered False where they do not apply, As*
' raising where the value is not that kind).

Class HashIndexTable
    Private hashTable(31)   ' its size must be a power of two

    Private Sub Class_Initialize()
        Dim i
        For i = 0 To UBound(hashTable)
            hashTable(i) = 0
        Next
    End Sub

    Public Sub Add(name, index)
        Dim slot
        slot = HashSlotFor(name)
        If index < 255 Then
            ' one more than the index, as 0 stands for empty
            hashTable(slot) = (index + 1) And 255
        Else
            hashTable(slot) = 0
        End If
    End Sub

    Public Function Lookup(name)
        Lookup = (hashTable(HashSlotFor(name)) And 255) - 1
    End Function

    ' Not a proper hash, but enough for this document, and the same on every side.
    Private Function StringHash(s)
        StringHash = Len(s) * 1402589
    End Function

    Private Function HashSlotFor(element)
        HashSlotFor = StringHash(element) And UBound(hashTable)
    End Function
End Class

Class JsonObject
    Private names, values, table

    Private Sub Class_Initialize()
        Set names = New Vector
        Set values = New Vector
        Set table = New HashIndexTable
    End Sub

    Public Function Add(name, value)
        If value Is Nothing Then Err.Raise 91, "JsonObject", "value is null"
        table.Add name, names.Size()
        names.Append name
        values.Append value
        Set Add = Me
    End Function

    Public Function Item(name)
        Dim index
        index = IndexOf(name)
        If index = -1 Then
            Set Item = Nothing
        Else
            Set Item = values.At(index)
        End If
    End Function

    Public Function Size()
        Size = names.Size()
    End Function

    Public Function IsEmpty()
        IsEmpty = names.IsEmpty()
    End Function

    ' Only the hashed member is looked for: the document never needs a search.
    Private Function IndexOf(name)
        Dim index
        index = table.Lookup(name)
        If index <> -1 Then
            If name = names.At(index) Then
                IndexOf = index
                Exit Function
            End If
        End If
        Err.Raise 445, "JsonObject", "not implemented"
    End Function

    Public Function IsObject()
        IsObject = True
    End Function
    Public Function IsArray()
        IsArray = False
    End Function
    Public Function IsNumber()
        IsNumber = False
    End Function
    Public Function IsString()
        IsString = False
    End Function
    Public Function IsBoolean()
        IsBoolean = False
    End Function
    Public Function IsTrue()
        IsTrue = False
    End Function
    Public Function IsFalse()
        IsFalse = False
    End Function
    Public Function IsNull()
        IsNull = False
    End Function
    Public Function AsObject()
        Set AsObject = Me
    End Function
    Public Function AsArray()
        Err.Raise 5, "JsonObject", "Unsupported operation, not an array"
    End Function
End Class

Class JsonArray
    Private values

    Private Sub Class_Initialize()
        Set values = New Vector
    End Sub

    Public Function Add(value)
        If value Is Nothing Then Err.Raise 91, "JsonArray", "value is null"
        values.Append value
        Set Add = Me
    End Function

    Public Function Size()
        Size = values.Size()
    End Function

    Public Function Item(index)
        Set Item = values.At(index)
    End Function

    Public Function IsObject()
        IsObject = False
    End Function
    Public Function IsArray()
        IsArray = True
    End Function
    Public Function IsNumber()
        IsNumber = False
    End Function
    Public Function IsString()
        IsString = False
    End Function
    Public Function IsBoolean()
        IsBoolean = False
    End Function
    Public Function IsTrue()
        IsTrue = False
    End Function
    Public Function IsFalse()
        IsFalse = False
    End Function
    Public Function IsNull()
        IsNull = False
    End Function
    Public Function AsObject()
        Err.Raise 5, "JsonArray", "Unsupported operation, not an object"
    End Function
    Public Function AsArray()
        Set AsArray = Me
    End Function
End Class

' null, true and false: one instance each (JsonNull, JsonTrue, JsonFalse).
Class JsonLiteral
    Private value, nullFlag, trueFlag, falseFlag

    Public Sub Init(text)
        value = text
        nullFlag = (text = "null")
        trueFlag = (text = "true")
        falseFlag = (text = "false")
    End Sub

    Public Function AsString()
        AsString = value
    End Function

    Public Function IsObject()
        IsObject = False
    End Function
    Public Function IsArray()
        IsArray = False
    End Function
    Public Function IsNumber()
        IsNumber = False
    End Function
    Public Function IsString()
        IsString = False
    End Function
    Public Function IsBoolean()
        IsBoolean = trueFlag Or falseFlag
    End Function
    Public Function IsTrue()
        IsTrue = trueFlag
    End Function
    Public Function IsFalse()
        IsFalse = falseFlag
    End Function
    Public Function IsNull()
        IsNull = nullFlag
    End Function
    Public Function AsObject()
        Err.Raise 5, "JsonLiteral", "Unsupported operation, not an object: " & value
    End Function
    Public Function AsArray()
        Err.Raise 5, "JsonLiteral", "Unsupported operation, not an array: " & value
    End Function
End Class

' A number is kept as its text, as the document wrote it.
Class JsonNumber
    Private text

    Public Sub Init(aText)
        text = aText
    End Sub

    Public Function AsString()
        AsString = text
    End Function

    Public Function IsObject()
        IsObject = False
    End Function
    Public Function IsArray()
        IsArray = False
    End Function
    Public Function IsNumber()
        IsNumber = True
    End Function
    Public Function IsString()
        IsString = False
    End Function
    Public Function IsBoolean()
        IsBoolean = False
    End Function
    Public Function IsTrue()
        IsTrue = False
    End Function
    Public Function IsFalse()
        IsFalse = False
    End Function
    Public Function IsNull()
        IsNull = False
    End Function
    Public Function AsObject()
        Err.Raise 5, "JsonNumber", "Unsupported operation, not an object: " & text
    End Function
    Public Function AsArray()
        Err.Raise 5, "JsonNumber", "Unsupported operation, not an array: " & text
    End Function
End Class

Class JsonString
    Private text

    Public Sub Init(aText)
        text = aText
    End Sub

    Public Function AsString()
        AsString = text
    End Function

    Public Function IsObject()
        IsObject = False
    End Function
    Public Function IsArray()
        IsArray = False
    End Function
    Public Function IsNumber()
        IsNumber = False
    End Function
    Public Function IsString()
        IsString = True
    End Function
    Public Function IsBoolean()
        IsBoolean = False
    End Function
    Public Function IsTrue()
        IsTrue = False
    End Function
    Public Function IsFalse()
        IsFalse = False
    End Function
    Public Function IsNull()
        IsNull = False
    End Function
    Public Function AsObject()
        Err.Raise 5, "JsonString", "Unsupported operation, not an object: " & text
    End Function
    Public Function AsArray()
        Err.Raise 5, "JsonString", "Unsupported operation, not an array: " & text
    End Function
End Class

Function NewJsonLiteral(text)
    Dim literal
    Set literal = New JsonLiteral
    literal.Init text
    Set NewJsonLiteral = literal
End Function

Dim JsonNull, JsonTrue, JsonFalse
Set JsonNull = NewJsonLiteral("null")
Set JsonTrue = NewJsonLiteral("true")
Set JsonFalse = NewJsonLiteral("false")

' Reads the text one character at a time, each character a one-character
' string; the current one is "" past the end. Strings and numbers are cut
' from the input between the capture's start and the current position.
Class JsonPureStringParser
    Private input, index, line, column, current, captureBuffer, captureStart

    Public Sub Init(text)
        input = text
        index = 0
        line = 1
        captureStart = -1
        column = 0
        current = ""
        captureBuffer = ""
    End Sub

    Public Function Parse()
        Dim result
        Read
        SkipWhiteSpace
        Set result = ReadValue()
        SkipWhiteSpace
        If Not IsEndOfText() Then Fail "Unexpected character"
        Set Parse = result
    End Function

    Private Function ReadValue()
        Select Case current
        Case "n"
            Set ReadValue = ReadNull()
        Case "t"
            Set ReadValue = ReadTrue()
        Case "f"
            Set ReadValue = ReadFalse()
        Case """"
            Set ReadValue = ReadString()
        Case "["
            Set ReadValue = ReadArray()
        Case "{"
            Set ReadValue = ReadObject()
        Case "-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"
            Set ReadValue = ReadNumber()
        Case Else
            Expected "value"
        End Select
    End Function

    Private Function ReadArray()
        Dim values
        Read
        Set values = New JsonArray
        SkipWhiteSpace
        If ReadChar("]") Then
            Set ReadArray = values
            Exit Function
        End If
        Do
            SkipWhiteSpace
            values.Add ReadValue()
            SkipWhiteSpace
        Loop While ReadChar(",")
        If Not ReadChar("]") Then Expected "',' or ']'"
        Set ReadArray = values
    End Function

    Private Function ReadObject()
        Dim members, name
        Read
        Set members = New JsonObject
        SkipWhiteSpace
        If ReadChar("}") Then
            Set ReadObject = members
            Exit Function
        End If
        Do
            SkipWhiteSpace
            name = ReadName()
            SkipWhiteSpace
            If Not ReadChar(":") Then Expected "':'"
            SkipWhiteSpace
            members.Add name, ReadValue()
            SkipWhiteSpace
        Loop While ReadChar(",")
        If Not ReadChar("}") Then Expected "',' or '}'"
        Set ReadObject = members
    End Function

    Private Function ReadName()
        If current <> """" Then Expected "name"
        ReadName = ReadStringInternal()
    End Function

    Private Function ReadNull()
        Read
        ReadRequiredChar "u"
        ReadRequiredChar "l"
        ReadRequiredChar "l"
        Set ReadNull = JsonNull
    End Function

    Private Function ReadTrue()
        Read
        ReadRequiredChar "r"
        ReadRequiredChar "u"
        ReadRequiredChar "e"
        Set ReadTrue = JsonTrue
    End Function

    Private Function ReadFalse()
        Read
        ReadRequiredChar "a"
        ReadRequiredChar "l"
        ReadRequiredChar "s"
        ReadRequiredChar "e"
        Set ReadFalse = JsonFalse
    End Function

    Private Sub ReadRequiredChar(ch)
        If Not ReadChar(ch) Then Expected "'" & ch & "'"
    End Sub

    Private Function ReadString()
        Dim value
        Set value = New JsonString
        value.Init ReadStringInternal()
        Set ReadString = value
    End Function

    Private Function ReadStringInternal()
        Read
        StartCapture
        Do While current <> """"
            If current = "\" Then
                PauseCapture
                ReadEscape
                StartCapture
            Else
                Read
            End If
        Loop
        ReadStringInternal = EndCapture()
        Read
    End Function

    Private Sub ReadEscape()
        Read
        Select Case current
        Case """", "/", "\"
            captureBuffer = captureBuffer & current
        Case "b"
            captureBuffer = captureBuffer & Chr(8)
        Case "f"
            captureBuffer = captureBuffer & vbFormFeed
        Case "n"
            captureBuffer = captureBuffer & vbLf
        Case "r"
            captureBuffer = captureBuffer & vbCr
        Case "t"
            captureBuffer = captureBuffer & vbTab
        Case Else
            Expected "valid escape sequence"
        End Select
        Read
    End Sub

    Private Function ReadNumber()
        Dim firstDigit, value
        StartCapture
        ReadChar "-"
        firstDigit = current
        If Not ReadDigit() Then Expected "digit"
        If firstDigit <> "0" Then
            Do While ReadDigit()
            Loop
        End If
        ReadFraction
        ReadExponent
        Set value = New JsonNumber
        value.Init EndCapture()
        Set ReadNumber = value
    End Function

    Private Function ReadFraction()
        ReadFraction = False
        If Not ReadChar(".") Then Exit Function
        If Not ReadDigit() Then Expected "digit"
        Do While ReadDigit()
        Loop
        ReadFraction = True
    End Function

    Private Function ReadExponent()
        ReadExponent = False
        If Not ReadChar("e") Then
            If Not ReadChar("E") Then Exit Function
        End If
        If Not ReadChar("+") Then ReadChar "-"
        If Not ReadDigit() Then Expected "digit"
        Do While ReadDigit()
        Loop
        ReadExponent = True
    End Function

    Private Function ReadChar(ch)
        If current <> ch Then
            ReadChar = False
        Else
            Read
            ReadChar = True
        End If
    End Function

    Private Function ReadDigit()
        If Not IsDigit() Then
            ReadDigit = False
        Else
            Read
            ReadDigit = True
        End If
    End Function

    Private Sub SkipWhiteSpace()
        Do While IsWhiteSpace()
            Read
        Loop
    End Sub

    Private Sub Read()
        If current = vbLf Then
            line = line + 1
            column = 0
        End If
        index = index + 1
        If index <= Len(input) Then
            current = Mid(input, index, 1)
        Else
            current = ""
        End If
    End Sub

    Private Sub StartCapture()
        captureStart = index
    End Sub

    Private Function CaptureEnd()
        If current = "" Then
            CaptureEnd = index
        Else
            CaptureEnd = index - 1
        End If
    End Function

    Private Sub PauseCapture()
        captureBuffer = captureBuffer & Mid(input, captureStart, CaptureEnd() - captureStart + 1)
        captureStart = -1
    End Sub

    Private Function EndCapture()
        Dim captured
        captured = Mid(input, captureStart, CaptureEnd() - captureStart + 1)
        If captureBuffer <> "" Then
            captured = captureBuffer & captured
            captureBuffer = ""
        End If
        captureStart = -1
        EndCapture = captured
    End Function

    Private Sub Expected(what)
        If IsEndOfText() Then Fail "Unexpected end of input"
        Fail "Expected " & what
    End Sub

    Private Sub Fail(message)
        Err.Raise 5, "JSON", "JSON:" & line & ":" & (column - 1) & " (" & index & "): " & message
    End Sub

    ' Either of the alternatives ends the test, as the other sides' "or" does.
    Private Function IsWhiteSpace()
        Select Case current
        Case " ", vbTab, vbLf, vbCr
            IsWhiteSpace = True
        Case Else
            IsWhiteSpace = False
        End Select
    End Function

    Private Function IsDigit()
        Select Case current
        Case "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"
            IsDigit = True
        Case Else
            IsDigit = False
        End Select
    End Function

    Private Function IsEndOfText()
        IsEndOfText = (current = "")
    End Function
End Class

Function Benchmark()
    Dim parser
    Set parser = New JsonPureStringParser
    parser.Init RapBenchmarkMinified
    Set Benchmark = parser.Parse()
End Function

Function VerifyResult(result)
    VerifyResult = False
    If Not result.IsObject() Then Exit Function
    If Not result.AsObject().Item("head").IsObject() Then Exit Function
    If Not result.AsObject().Item("operations").IsArray() Then Exit Function
    VerifyResult = (result.AsObject().Item("operations").AsArray().Size() = 156)
End Function

' The document, one operation a line.
Dim RapBenchmarkMinified
RapBenchmarkMinified = "{""head"":{""requestCounter"":4},""operations"":["
RapBenchmarkMinified = RapBenchmarkMinified & "[""destroy"",""w54""],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w2"",{""activeControl"":""w99""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w21"",{""customVariant"":""variant_navigation""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w28"",{""customVariant"":""variant_selected""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w53"",{""children"":[""w95""]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w95"",""rwt.widgets.Composite"",{""parent"":""w53"",""style"":[""NONE""],""bounds"":[0,0,1008,586],""children"":[""w96"",""w97""],""tabIndex"":-1,""clientArea"":[0,0,1008,586]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w96"",""rwt.widgets.Label"",{""parent"":""w95"",""style"":[""NONE""],""bounds"":[10,30,112,26],""tabIndex"":-1,""customVariant"":""variant_pageHeadline"",""text"":""TableViewer""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w97"",""rwt.widgets.Composite"",{""parent"":""w95"",""style"":[""NONE""],""bounds"":[0,61,1008,525],""children"":[""w98"",""w99"",""w226"",""w228""],""tabIndex"":-1,""clientArea"":[0,0,1008,525]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w98"",""rwt.widgets.Text"",{""parent"":""w97"",""style"":[""LEFT"",""SINGLE"",""BORDER""],""bounds"":[10,10,988,32],""tabIndex"":22,""activeKeys"":[""#13"",""#27"",""#40""]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w98"",{""KeyDown"":true,""Modify"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w99"",""rwt.widgets.Grid"",{""parent"":""w97"",""style"":[""SINGLE"",""BORDER""],""appearance"":""table"",""indentionWidth"":0,""treeColumn"":-1,""markupEnabled"":false}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w100"",""rwt.widgets.ScrollBar"",{""parent"":""w99"",""style"":[""HORIZONTAL""]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w101"",""rwt.widgets.ScrollBar"",{""parent"":""w99"",""style"":[""VERTICAL""]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w99"",{""bounds"":[10,52,988,402],""children"":[],""tabIndex"":23,""activeKeys"":[""CTRL+#70"",""CTRL+#78"",""CTRL+#82"",""CTRL+#89"",""CTRL+#83"",""CTRL+#71"",""CTRL+#69""],""cancelKeys"":[""CTRL+#70"",""CTRL+#78"",""CTRL+#82"",""CTRL+#89"",""CTRL+#83"",""CTRL+#71"",""CTRL+#69""]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w99"",{""MouseDown"":true,""MouseUp"":true,""MouseDoubleClick"":true,""KeyDown"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w99"",{""itemCount"":118,""itemHeight"":28,""itemMetrics"":[[0,0,50,3,0,3,44],[1,50,50,53,0,53,44],[2,100,140,103,0,103,134],[3,240,180,243,0,243,174],[4,420,50,423,0,423,44],[5,470,50,473,0,473,44]],""columnCount"":6,""headerHeight"":35,""headerVisible"":true,""linesVisible"":true,""focusItem"":""w108"",""selection"":[""w108""]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w99"",{""Selection"":true,""DefaultSelection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w99"",{""enableCellToolTip"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w100"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w101"",{""visibility"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w101"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w102"",""rwt.widgets.GridColumn"",{""parent"":""w99"",""text"":""Nr."",""width"":50,""moveable"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w102"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w103"",""rwt.widgets.GridColumn"",{""parent"":""w99"",""text"":""Sym."",""index"":1,""left"":50,""width"":50,""moveable"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w103"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w104"",""rwt.widgets.GridColumn"",{""parent"":""w99"",""text"":""Name"",""index"":2,""left"":100,""width"":140,""moveable"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w104"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w105"",""rwt.widgets.GridColumn"",{""parent"":""w99"",""text"":""Series"",""index"":3,""left"":240,""width"":180,""moveable"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w105"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w106"",""rwt.widgets.GridColumn"",{""parent"":""w99"",""text"":""Group"",""index"":4,""left"":420,""width"":50,""moveable"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w106"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w107"",""rwt.widgets.GridColumn"",{""parent"":""w99"",""text"":""Period"",""index"":5,""left"":470,""width"":50,""moveable"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""listen"",""w107"",{""Selection"":true}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w108"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":0,""texts"":[""1"",""H"",""Hydrogen"",""Nonmetal"",""1"",""1""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w109"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":1,""texts"":[""2"",""He"",""Helium"",""Noble gas"",""18"",""1""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w110"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":2,""texts"":[""3"",""Li"",""Lithium"",""Alkali metal"",""1"",""2""],""cellBackgrounds"":[null,null,null,[239,41,41,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w111"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":3,""texts"":[""4"",""Be"",""Beryllium"",""Alkaline earth metal"",""2"",""2""],""cellBackgrounds"":[null,null,null,[233,185,110,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w112"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":4,""texts"":[""5"",""B"",""Boron"",""Metalloid"",""13"",""2""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w113"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":5,""texts"":[""6"",""C"",""Carbon"",""Nonmetal"",""14"",""2""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w114"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":6,""texts"":[""7"",""N"",""Nitrogen"",""Nonmetal"",""15"",""2""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w115"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":7,""texts"":[""8"",""O"",""Oxygen"",""Nonmetal"",""16"",""2""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w116"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":8,""texts"":[""9"",""F"",""Fluorine"",""Halogen"",""17"",""2""],""cellBackgrounds"":[null,null,null,[252,233,79,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w117"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":9,""texts"":[""10"",""Ne"",""Neon"",""Noble gas"",""18"",""2""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w118"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":10,""texts"":[""11"",""Na"",""Sodium"",""Alkali metal"",""1"",""3""],""cellBackgrounds"":[null,null,null,[239,41,41,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w119"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":11,""texts"":[""12"",""Mg"",""Magnesium"",""Alkaline earth metal"",""2"",""3""],""cellBackgrounds"":[null,null,null,[233,185,110,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w120"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":12,""texts"":[""13"",""Al"",""Aluminium"",""Poor metal"",""13"",""3""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w121"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":13,""texts"":[""14"",""Si"",""Silicon"",""Metalloid"",""14"",""3""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w122"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":14,""texts"":[""15"",""P"",""Phosphorus"",""Nonmetal"",""15"",""3""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w123"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":15,""texts"":[""16"",""S"",""Sulfur"",""Nonmetal"",""16"",""3""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w124"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":16,""texts"":[""17"",""Cl"",""Chlorine"",""Halogen"",""17"",""3""],""cellBackgrounds"":[null,null,null,[252,233,79,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w125"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":17,""texts"":[""18"",""Ar"",""Argon"",""Noble gas"",""18"",""3""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w126"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":18,""texts"":[""19"",""K"",""Potassium"",""Alkali metal"",""1"",""4""],""cellBackgrounds"":[null,null,null,[239,41,41,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w127"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":19,""texts"":[""20"",""Ca"",""Calcium"",""Alkaline earth metal"",""2"",""4""],""cellBackgrounds"":[null,null,null,[233,185,110,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w128"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":20,""texts"":[""21"",""Sc"",""Scandium"",""Transition metal"",""3"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w129"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":21,""texts"":[""22"",""Ti"",""Titanium"",""Transition metal"",""4"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w130"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":22,""texts"":[""23"",""V"",""Vanadium"",""Transition metal"",""5"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w131"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":23,""texts"":[""24"",""Cr"",""Chromium"",""Transition metal"",""6"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w132"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":24,""texts"":[""25"",""Mn"",""Manganese"",""Transition metal"",""7"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w133"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":25,""texts"":[""26"",""Fe"",""Iron"",""Transition metal"",""8"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w134"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":26,""texts"":[""27"",""Co"",""Cobalt"",""Transition metal"",""9"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w135"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":27,""texts"":[""28"",""Ni"",""Nickel"",""Transition metal"",""10"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w136"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":28,""texts"":[""29"",""Cu"",""Copper"",""Transition metal"",""11"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w137"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":29,""texts"":[""30"",""Zn"",""Zinc"",""Transition metal"",""12"",""4""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w138"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":30,""texts"":[""31"",""Ga"",""Gallium"",""Poor metal"",""13"",""4""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w139"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":31,""texts"":[""32"",""Ge"",""Germanium"",""Metalloid"",""14"",""4""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w140"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":32,""texts"":[""33"",""As"",""Arsenic"",""Metalloid"",""15"",""4""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w141"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":33,""texts"":[""34"",""Se"",""Selenium"",""Nonmetal"",""16"",""4""],""cellBackgrounds"":[null,null,null,[138,226,52,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w142"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":34,""texts"":[""35"",""Br"",""Bromine"",""Halogen"",""17"",""4""],""cellBackgrounds"":[null,null,null,[252,233,79,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w143"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":35,""texts"":[""36"",""Kr"",""Krypton"",""Noble gas"",""18"",""4""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w144"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":36,""texts"":[""37"",""Rb"",""Rubidium"",""Alkali metal"",""1"",""5""],""cellBackgrounds"":[null,null,null,[239,41,41,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w145"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":37,""texts"":[""38"",""Sr"",""Strontium"",""Alkaline earth metal"",""2"",""5""],""cellBackgrounds"":[null,null,null,[233,185,110,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w146"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":38,""texts"":[""39"",""Y"",""Yttrium"",""Transition metal"",""3"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w147"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":39,""texts"":[""40"",""Zr"",""Zirconium"",""Transition metal"",""4"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w148"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":40,""texts"":[""41"",""Nb"",""Niobium"",""Transition metal"",""5"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w149"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":41,""texts"":[""42"",""Mo"",""Molybdenum"",""Transition metal"",""6"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w150"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":42,""texts"":[""43"",""Tc"",""Technetium"",""Transition metal"",""7"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w151"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":43,""texts"":[""44"",""Ru"",""Ruthenium"",""Transition metal"",""8"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w152"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":44,""texts"":[""45"",""Rh"",""Rhodium"",""Transition metal"",""9"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w153"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":45,""texts"":[""46"",""Pd"",""Palladium"",""Transition metal"",""10"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w154"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":46,""texts"":[""47"",""Ag"",""Silver"",""Transition metal"",""11"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w155"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":47,""texts"":[""48"",""Cd"",""Cadmium"",""Transition metal"",""12"",""5""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w156"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":48,""texts"":[""49"",""In"",""Indium"",""Poor metal"",""13"",""5""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w157"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":49,""texts"":[""50"",""Sn"",""Tin"",""Poor metal"",""14"",""5""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w158"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":50,""texts"":[""51"",""Sb"",""Antimony"",""Metalloid"",""15"",""5""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w159"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":51,""texts"":[""52"",""Te"",""Tellurium"",""Metalloid"",""16"",""5""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w160"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":52,""texts"":[""53"",""I"",""Iodine"",""Halogen"",""17"",""5""],""cellBackgrounds"":[null,null,null,[252,233,79,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w161"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":53,""texts"":[""54"",""Xe"",""Xenon"",""Noble gas"",""18"",""5""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w162"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":54,""texts"":[""55"",""Cs"",""Caesium"",""Alkali metal"",""1"",""6""],""cellBackgrounds"":[null,null,null,[239,41,41,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w163"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":55,""texts"":[""56"",""Ba"",""Barium"",""Alkaline earth metal"",""2"",""6""],""cellBackgrounds"":[null,null,null,[233,185,110,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w164"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":56,""texts"":[""57"",""La"",""Lanthanum"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w165"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":57,""texts"":[""58"",""Ce"",""Cerium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w166"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":58,""texts"":[""59"",""Pr"",""Praseodymium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w167"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":59,""texts"":[""60"",""Nd"",""Neodymium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w168"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":60,""texts"":[""61"",""Pm"",""Promethium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w169"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":61,""texts"":[""62"",""Sm"",""Samarium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w170"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":62,""texts"":[""63"",""Eu"",""Europium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w171"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":63,""texts"":[""64"",""Gd"",""Gadolinium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w172"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":64,""texts"":[""65"",""Tb"",""Terbium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w173"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":65,""texts"":[""66"",""Dy"",""Dysprosium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w174"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":66,""texts"":[""67"",""Ho"",""Holmium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w175"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":67,""texts"":[""68"",""Er"",""Erbium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w176"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":68,""texts"":[""69"",""Tm"",""Thulium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w177"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":69,""texts"":[""70"",""Yb"",""Ytterbium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w178"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":70,""texts"":[""71"",""Lu"",""Lutetium"",""Lanthanide"",""3"",""6""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w179"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":71,""texts"":[""72"",""Hf"",""Hafnium"",""Transition metal"",""4"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w180"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":72,""texts"":[""73"",""Ta"",""Tantalum"",""Transition metal"",""5"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w181"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":73,""texts"":[""74"",""W"",""Tungsten"",""Transition metal"",""6"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w182"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":74,""texts"":[""75"",""Re"",""Rhenium"",""Transition metal"",""7"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w183"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":75,""texts"":[""76"",""Os"",""Osmium"",""Transition metal"",""8"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w184"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":76,""texts"":[""77"",""Ir"",""Iridium"",""Transition metal"",""9"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w185"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":77,""texts"":[""78"",""Pt"",""Platinum"",""Transition metal"",""10"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w186"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":78,""texts"":[""79"",""Au"",""Gold"",""Transition metal"",""11"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w187"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":79,""texts"":[""80"",""Hg"",""Mercury"",""Transition metal"",""12"",""6""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w188"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":80,""texts"":[""81"",""Tl"",""Thallium"",""Poor metal"",""13"",""6""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w189"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":81,""texts"":[""82"",""Pb"",""Lead"",""Poor metal"",""14"",""6""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w190"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":82,""texts"":[""83"",""Bi"",""Bismuth"",""Poor metal"",""15"",""6""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w191"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":83,""texts"":[""84"",""Po"",""Polonium"",""Metalloid"",""16"",""6""],""cellBackgrounds"":[null,null,null,[156,159,153,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w192"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":84,""texts"":[""85"",""At"",""Astatine"",""Halogen"",""17"",""6""],""cellBackgrounds"":[null,null,null,[252,233,79,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w193"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":85,""texts"":[""86"",""Rn"",""Radon"",""Noble gas"",""18"",""6""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w194"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":86,""texts"":[""87"",""Fr"",""Francium"",""Alkali metal"",""1"",""7""],""cellBackgrounds"":[null,null,null,[239,41,41,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w195"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":87,""texts"":[""88"",""Ra"",""Radium"",""Alkaline earth metal"",""2"",""7""],""cellBackgrounds"":[null,null,null,[233,185,110,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w196"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":88,""texts"":[""89"",""Ac"",""Actinium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w197"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":89,""texts"":[""90"",""Th"",""Thorium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w198"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":90,""texts"":[""91"",""Pa"",""Protactinium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w199"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":91,""texts"":[""92"",""U"",""Uranium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w200"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":92,""texts"":[""93"",""Np"",""Neptunium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w201"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":93,""texts"":[""94"",""Pu"",""Plutonium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w202"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":94,""texts"":[""95"",""Am"",""Americium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w203"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":95,""texts"":[""96"",""Cm"",""Curium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w204"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":96,""texts"":[""97"",""Bk"",""Berkelium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w205"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":97,""texts"":[""98"",""Cf"",""Californium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w206"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":98,""texts"":[""99"",""Es"",""Einsteinium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w207"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":99,""texts"":[""100"",""Fm"",""Fermium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w208"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":100,""texts"":[""101"",""Md"",""Mendelevium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w209"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":101,""texts"":[""102"",""No"",""Nobelium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w210"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":102,""texts"":[""103"",""Lr"",""Lawrencium"",""Actinide"",""3"",""7""],""cellBackgrounds"":[null,null,null,[173,127,168,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w211"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":103,""texts"":[""104"",""Rf"",""Rutherfordium"",""Transition metal"",""4"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w212"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":104,""texts"":[""105"",""Db"",""Dubnium"",""Transition metal"",""5"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w213"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":105,""texts"":[""106"",""Sg"",""Seaborgium"",""Transition metal"",""6"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w214"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":106,""texts"":[""107"",""Bh"",""Bohrium"",""Transition metal"",""7"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w215"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":107,""texts"":[""108"",""Hs"",""Hassium"",""Transition metal"",""8"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w216"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":108,""texts"":[""109"",""Mt"",""Meitnerium"",""Transition metal"",""9"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w217"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":109,""texts"":[""110"",""Ds"",""Darmstadtium"",""Transition metal"",""10"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w218"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":110,""texts"":[""111"",""Rg"",""Roentgenium"",""Transition metal"",""11"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w219"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":111,""texts"":[""112"",""Uub"",""Ununbium"",""Transition metal"",""12"",""7""],""cellBackgrounds"":[null,null,null,[252,175,62,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w220"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":112,""texts"":[""113"",""Uut"",""Ununtrium"",""Poor metal"",""13"",""7""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w221"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":113,""texts"":[""114"",""Uuq"",""Ununquadium"",""Poor metal"",""14"",""7""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w222"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":114,""texts"":[""115"",""Uup"",""Ununpentium"",""Poor metal"",""15"",""7""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w223"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":115,""texts"":[""116"",""Uuh"",""Ununhexium"",""Poor metal"",""16"",""7""],""cellBackgrounds"":[null,null,null,[238,238,236,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w224"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":116,""texts"":[""117"",""Uus"",""Ununseptium"",""Halogen"",""17"",""7""],""cellBackgrounds"":[null,null,null,[252,233,79,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w225"",""rwt.widgets.GridItem"",{""parent"":""w99"",""index"":117,""texts"":[""118"",""Uuo"",""Ununoctium"",""Noble gas"",""18"",""7""],""cellBackgrounds"":[null,null,null,[114,159,207,255],null,null]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w226"",""rwt.widgets.Composite"",{""parent"":""w97"",""style"":[""BORDER""],""bounds"":[10,464,988,25],""children"":[""w227""],""tabIndex"":-1,""clientArea"":[0,0,986,23]}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w227"",""rwt.widgets.Label"",{""parent"":""w226"",""style"":[""NONE""],""bounds"":[10,10,966,3],""tabIndex"":-1,""text"":""Hydrogen (H)""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""create"",""w228"",""rwt.widgets.Label"",{""parent"":""w97"",""style"":[""WRAP""],""bounds"":[10,499,988,16],""tabIndex"":-1,""foreground"":[150,150,150,255],""font"":[[""Verdana"",""Lucida Sans"",""Arial"",""Helvetica"",""sans-serif""],10,false,false],""text"":""Shortcuts: [CTRL+F] - Filter | Sort by: [CTRL+R] - Number, [CTRL+Y] - Symbol, [CTRL+N] - Name, [CTRL+S] - Series, [CTRL+G] - Group, [CTRL+E] - Period""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""set"",""w1"",{""focusControl"":""w99""}],"
RapBenchmarkMinified = RapBenchmarkMinified & "[""call"",""rwt.client.BrowserNavigation"",""addToHistory"",{""entries"":[[""tableviewer"",""TableViewer""]]}]]}"
