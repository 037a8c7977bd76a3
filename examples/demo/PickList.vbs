'A list shown over another form to pick rows from: every column's field filled from the query.
Sub Form_Show()
 Set v = ActiveForm.View
 If Not v.Query("@QUERY@", 0, 2) Then Exit Sub
@REFRESH@End Sub
