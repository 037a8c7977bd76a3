' An array element passed by reference is the element itself: a write to the
' array inside the call and a write through the parameter both land in it.
' While a call holds the element, and while For Each walks an array, the
' array is locked: ReDim, ReDim Preserve and Erase of it raise error 10.
Sub Bump(ByRef x)
    arr(1) = 99
    x = x + 1
End Sub
Dim arr(2)
arr(1) = 1
Bump arr(1)
Out.Echo arr(1)                                  ' => 100
Call Bump(arr(1))
Out.Echo arr(1)                                  ' => 100

' A local array, its index a local, its element passed on twice.
Sub AddTo(ByRef x, ByRef a, n)
    a(n) = a(n) * 10
    x = x + 1
End Sub
Sub Twice(ByRef x, ByRef y)
    x = x + 1
    y = y + 1
End Sub
Function Locals()
    Dim a(3), i
    For i = 0 To 3
        a(i) = i
    Next
    For i = 1 To 3
        AddTo a(i), a, i
    Next
    Twice a(0), a(0)
    Locals = Join(a, ",")
End Function
Out.Echo Locals()                                 ' => 2,11,21,31

' A grid's element; a field's array written from its own method; a function
' whose argument is an element of the array it reads.
Class Holder
    Public Cells
    Private Sub Class_Initialize()
        Cells = Array(1, 2, 3)
    End Sub
    Public Sub Grow(ByRef x)
        Cells(2) = 30
        x = x + 5
    End Sub
    Public Sub Run()
        Grow Cells(2)
    End Sub
End Class
Function Sum(ByRef x, a)
    x = x + 1
    Sum = a(0) + a(1)
End Function
Sub Grid()
    Dim g(1, 1), h, before, total
    g(1, 0) = 7
    Twice g(1, 0), g(1, 0)
    before = g(1, 0)
    Set h = New Holder
    h.Run
    total = Sum(g(1, 0), Array(1, 2))
    Out.Echo before, Join(h.Cells, ","), total, g(1, 0)
End Sub
Grid                                             ' => 9 1,2,35 3 10

' ByVal takes a copy; a copy of the array made in the call is its own.
Sub Copy(ByVal x, ByRef y)
    Dim b
    b = arr
    x = 0
    y = -1
    Out.Echo b(2), arr(2)
End Sub
arr(2) = 2
Copy arr(2), arr(2)                              ' => 2 -1
Out.Echo arr(2)                                  ' => -1

' ReDim, ReDim Preserve and Erase of the array while its element is held.
Dim dyn
Sub Resize(ByRef x, how)
    On Error Resume Next
    Select Case how
    Case 1: ReDim dyn(5)
    Case 2: ReDim Preserve dyn(5)
    Case 3: Erase dyn
    End Select
    Out.Echo how, Err.Number, Err.Description
    x = "kept"
End Sub
For how = 1 To 3
    dyn = Array(1, 2, 3)
    Resize dyn(0), how
    Out.Echo UBound(dyn), dyn(0)
Next
' => 1 10 This array is fixed or temporarily locked
' => 2 kept
' => 2 10 This array is fixed or temporarily locked
' => 2 kept
' => 3 10 This array is fixed or temporarily locked
' => 2 kept
' The lock goes with the call, also when the call fails.
Sub Fails(ByRef x)
    x = 1 / 0
End Sub
On Error Resume Next
Fails dyn(1)
Out.Echo Err.Number                              ' => 11
Err.Clear
ReDim Preserve dyn(4)
Out.Echo Err.Number, UBound(dyn)                 ' => 0 4
On Error GoTo 0

' For Each: the array walked is locked until the loop ends.
Function Walk(how)
    Dim a, v, s
    a = Array(1, 2, 3)
    On Error Resume Next
    For Each v In a
        Select Case how
        Case 1: ReDim a(5)
        Case 2: ReDim Preserve a(5)
        Case 3: Erase a
        Case 4: a(2) = 9
        End Select
        s = s & v & ":" & Err.Number & " "
        Err.Clear
    Next
    ReDim Preserve a(3)
    Walk = s & "after " & Err.Number & " " & UBound(a) & " " & a(2)
End Function
For how = 1 To 4
    Out.Echo Walk(how)
Next
' => 1:10 2:10 3:10 after 0 3 3
' => 1:10 2:10 3:10 after 0 3 3
' => 1:10 2:10 3:10 after 0 3 3
' => 1:0 2:0 3:0 after 0 3 9

' An element whose index is no plain read (a call, a fraction) is passed
' by reference too, its index evaluated once.
Dim indexCalls
Function Idx(n)
    indexCalls = indexCalls + 1
    Idx = n
End Function
Sub Inc(ByRef x)
    x = x + 1
End Sub
Dim byIndex(2)
Inc byIndex(Idx(1))
Inc byIndex(0.5 + 1)
Out.Echo byIndex(1), byIndex(2), indexCalls      ' => 1 1 1
